// Opening the store: the data folder, damaged store files set aside, unwritable folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/key_value_store.h"
#include "store_files.h"
#include "support/temp_store.h"

using engine::KeyValueStore;
using engine::StoreOpening;
using store_tests::FileBytes;
using store_tests::NamesStartingWith;
using store_tests::WriteBytes;

namespace {

// A temporary folder removed at the end of the test.
class Folder {
public:
    Folder() : path_(testing_support::MakeTempFolder()) {}
    ~Folder() { std::filesystem::remove_all(path_); }
    // Not copyable: two objects with one path would both remove the folder, the first while the
    // second still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets or clears an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because the pointer from getenv may not outlive the setenv below. A
        // variable that was not set leaves old_ without a value, which the destructor tells apart
        // from one set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable is to be absent, not empty.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// A store file with the game's values, closed.
void MakeStoreWithCoins(const std::filesystem::path& folder) {
    // The store closes when this local goes out of scope, so callers may change the file's bytes
    // afterwards.
    StoreOpening opening = KeyValueStore::Open(folder);
    ASSERT_TRUE(opening.store) << opening.error;
    ASSERT_TRUE(opening.store->WriteText("PlayerCoin", "120"));
    // 200 values of 100 bytes make 20000 bytes of text, which takes the file well past the 8192
    // bytes the broken-pages case asks for.
    for (int i = 0; i < 200; ++i) {
        opening.store->WriteText("Filler" + std::to_string(i), std::string(100, 'f'));
    }
}

}  // namespace

TEST(DataFolder, ResolvesChosenThenXdgThenHome) {
    struct Case {
        const char* name;
        const char* chosen;
        const char* xdg;
        const char* home;
        std::optional<std::string> expected;
    };
    // A chosen folder is used as it stands, while XDG_DATA_HOME gets "featherfall" appended and
    // HOME gets ".local/share/featherfall". A nullptr in a row removes that variable for the row.
    const Case cases[] = {
        {"chosen folder wins", "/tmp/chosen", "/xdg", "/home/p", "/tmp/chosen"},
        {"absolute XDG_DATA_HOME", "", "/xdg", "/home/p", "/xdg/featherfall"},
        {"relative XDG_DATA_HOME ignored", "", "relative", "/home/p", "/home/p/.local/share/featherfall"},
        {"no XDG_DATA_HOME", "", nullptr, "/home/p", "/home/p/.local/share/featherfall"},
        {"nothing to go by", "", nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each pass, so no row sees the values of the
        // one before, nor does a later test.
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        const std::optional<std::filesystem::path> folder = engine::ResolveDataFolder(c.chosen);
        // Stops the test when only one side has a value, so that *c.expected below is read only
        // when it exists.
        ASSERT_EQ(folder.has_value(), c.expected.has_value()) << c.name;
        if (folder) {
            EXPECT_EQ(folder->string(), *c.expected) << c.name;
        }
    }
}

TEST(StoreOpening, MissingFoldersAreCreatedOwnerOnly) {
    Folder temp;
    // Two levels are missing, so the mode is checked on the parent made along the way as well as
    // on the data folder itself.
    const std::filesystem::path folder = temp.path() / "share" / "featherfall";
    StoreOpening opening = KeyValueStore::Open(folder);
    ASSERT_TRUE(opening.store) << opening.error;
    for (const std::filesystem::path& made : {temp.path() / "share", folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions
        // alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    struct stat file {};
    ASSERT_EQ(::stat(opening.store->file().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

TEST(StoreOpening, DamagedStoreIsSetAsideAndAFreshOneStarts) {
    struct Case {
        const char* name;
        // Damages the closed store file in the folder.
        void (*damage)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::filesystem::path& file) {
             // An SQLite file begins with a fixed header text; one starting with x's is turned
             // down as no database at all.
             WriteBytes(file, std::string(4096, 'x') + "this is no database");
         }},
        {"database pages broken",
         [](const std::filesystem::path& file) {
             // Keep the header page, overwrite the tables' pages.
             std::string bytes = FileBytes(file);
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes stay, so the file still presents itself as a database and the
             // damage lies only in what follows. The bytes written vary with the position: 0 at
             // 4096, 7 at 4097, 14 at 4098.
             for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
             WriteBytes(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder temp;
        MakeStoreWithCoins(temp.path());
        const std::filesystem::path file = temp.path() / KeyValueStore::kFileName;
        c.damage(file);
        // Taken after the damage and before Open, which is what the file set aside has to match.
        const std::string damagedBytes = FileBytes(file);

        // The capture has to exist before Open for the message to be caught. A new one per case
        // lets the count of errors start from zero.
        engine::LogCapture log;
        StoreOpening opening = KeyValueStore::Open(temp.path());
        ASSERT_TRUE(opening.store) << opening.error;
        EXPECT_TRUE(log.Contains("was damaged"));
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);

        // The damaged file is kept, byte for byte, under a new name.
        const std::vector<std::string> aside = NamesStartingWith(temp.path(), "store.db.damaged-");
        // Exactly one file may be set aside; the check also guards the front() below, which needs
        // a non-empty vector.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(FileBytes(temp.path() / aside.front()), damagedBytes);

        // The fresh store is empty and works.
        EXPECT_FALSE(opening.store->ReadText("PlayerCoin").has_value());
        // Writing and reading back shows that the replacement can be used, not merely that it
        // opened.
        EXPECT_TRUE(opening.store->WriteText("PlayerCoin", "5"));
        EXPECT_EQ(opening.store->ReadText("PlayerCoin"), std::optional<std::string>("5"));
    }
}

TEST(StoreOpening, AFolderThatCannotBeMadeIsRefusedWithAMessage) {
    Folder temp;
    // A regular file where a folder would have to be: no user can create the folder.
    WriteBytes(temp.path() / "occupied", "file");
    const std::filesystem::path folder = temp.path() / "occupied" / "featherfall";
    StoreOpening opening = KeyValueStore::Open(folder);
    EXPECT_FALSE(opening.store);
    EXPECT_NE(opening.error.find("Cannot create the game's data folder"), std::string::npos) << opening.error;
    // The message must name the folder asked for, so that a player can tell which path is in the
    // way.
    EXPECT_NE(opening.error.find(folder.string()), std::string::npos) << opening.error;
}

TEST(StoreOpening, AReadOnlyFolderIsRefusedWithAMessage) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
    Folder temp;
    const std::filesystem::path folder = temp.path() / "readonly";
    // Mode 0500 lets the owner list and enter the folder but not create files in it, so it exists
    // and still cannot hold a store.
    ASSERT_EQ(::mkdir(folder.c_str(), 0500), 0);
    StoreOpening opening = KeyValueStore::Open(folder);
    EXPECT_FALSE(opening.store);
    EXPECT_NE(opening.error.find("is not writable"), std::string::npos) << opening.error;
    ::chmod(folder.c_str(), 0700);
}

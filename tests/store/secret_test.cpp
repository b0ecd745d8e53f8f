// Secrets in the store: sealed at rest, readable again, owner-only key, and failures that
// read as "" with an error instead of crashing or leaking.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/stat.h>

#include "platform/core/log.h"
#include "platform/store/player_prefs.h"
#include "platform/store/secret_sealer.h"
#include "store_files.h"
#include "support/temp_store.h"

using engine::PlayerPrefs;
using store_tests::FileBytes;
using store_tests::WriteBytes;
using testing_support::TempStore;

namespace {

constexpr const char* kToken = "tok-3f9a1c7e5b2d4e8f9a0b1c2d3e4f5a6b";

bool AnyStoreFileHolds(const TempStore& temp, const std::string& text) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string bytes = FileBytes(temp.folder() / (std::string("store.db") + suffix));
        if (bytes.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(Secrets, TokenIsNeverInTheStoreFilesYetReadsBack) {
    TempStore temp;
    PlayerPrefs::SetSecret("ApiToken", kToken);
    EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), kToken);
    // The text entry holds only the sealed form.
    EXPECT_EQ(PlayerPrefs::GetString("ApiToken").rfind(engine::SecretSealer::kPrefix, 0), 0u);
    EXPECT_FALSE(AnyStoreFileHolds(temp, kToken));

    temp.Close();
    EXPECT_FALSE(AnyStoreFileHolds(temp, kToken));
    temp.Reopen();
    EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), kToken);
}

TEST(Secrets, KeyFileIsOwnerOnlyAndEachSealIsFresh) {
    TempStore temp;
    PlayerPrefs::SetSecret("ApiToken", kToken);
    struct stat info {};
    ASSERT_EQ(::stat(temp.store().keyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    // A random nonce per write: the same token never gives the same stored text.
    const std::string first = PlayerPrefs::GetString("ApiToken");
    PlayerPrefs::SetSecret("ApiToken", kToken);
    EXPECT_NE(PlayerPrefs::GetString("ApiToken"), first);
    EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), kToken);
}

TEST(Secrets, AbsentAndEmptySecretsNeedNoKey) {
    TempStore temp;
    EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), "");
    PlayerPrefs::SetSecret("ApiToken", "");
    EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), "");
    EXPECT_TRUE(PlayerPrefs::HasKey("ApiToken"));
    // Nothing sealed: the entry is the empty text, not a box around it.
    EXPECT_EQ(PlayerPrefs::GetString("ApiToken"), "");
}

// The key is made as the store opens, on a thread of its own, so that it is on the disk before
// anything is sealed under it: whatever the folder held, the first seal finds a whole key.
TEST(Secrets, TheKeyIsMadeWholeWhenTheStoreOpens) {
    struct Case {
        const char* name;
        void (*before)(const std::filesystem::path& folder);
        bool setAside;
    };
    const Case cases[] = {
        {"no key yet", [](const std::filesystem::path&) {}, false},
        {"a key of the wrong size", [](const std::filesystem::path& folder) {
             WriteBytes(folder / "store.key", "short");
             ::chmod((folder / "store.key").c_str(), 0600);
         }, true},
        {"a key left halfway by a stop", [](const std::filesystem::path& folder) {
             WriteBytes(folder / "store.key.new", std::string(7, 'h'));
             ::chmod((folder / "store.key.new").c_str(), 0644);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore temp;
        temp.Close();
        std::filesystem::remove(temp.folder() / "store.key");
        c.before(temp.folder());
        const std::string before = FileBytes(temp.folder() / "store.key");
        temp.Reopen();
        // Made without any secret asking for it (on its own thread: waited for, within bounds).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(temp.store().keyFile()) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(std::filesystem::exists(temp.store().keyFile()));
        PlayerPrefs::SetSecret("ApiToken", kToken);
        struct stat info {};
        ASSERT_EQ(::stat(temp.store().keyFile().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 32);
        EXPECT_FALSE(std::filesystem::exists(temp.folder() / "store.key.new"));
        bool keptAside = false;
        for (const auto& entry : std::filesystem::directory_iterator(temp.folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("store.key.damaged-", 0) == 0) keptAside = FileBytes(entry.path()) == before;
        }
        EXPECT_EQ(keptAside, c.setAside);
        temp.Reopen();
        EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), kToken);
    }
}

TEST(Secrets, UnopenableSecretsReadEmptyWithAnError) {
    struct Case {
        const char* name;
        void (*spoil)(TempStore& temp);
    };
    const Case cases[] = {
        {"stored in the clear", [](TempStore&) { PlayerPrefs::SetString("ApiToken", kToken); }},
        {"altered", [](TempStore&) {
             std::string sealed = PlayerPrefs::GetString("ApiToken");
             // A character inside the box (past the prefix and the nonce).
             char& inside = sealed[engine::SecretSealer::kPrefix.size() + 40];
             inside = inside == 'A' ? 'B' : 'A';
             PlayerPrefs::SetString("ApiToken", sealed);
         }},
        {"key replaced", [](TempStore& temp) {
             temp.Close();
             WriteBytes(temp.folder() / "store.key", std::string(32, 'k'));
             ::chmod((temp.folder() / "store.key").c_str(), 0600);
             temp.Reopen();
         }},
        {"key lost", [](TempStore& temp) {
             temp.Close();
             std::filesystem::remove(temp.folder() / "store.key");
             temp.Reopen();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore temp;
        PlayerPrefs::SetSecret("ApiToken", kToken);
        c.spoil(temp);
        engine::LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), "");
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
        for (const engine::LogLine& line : log.Lines()) {
            EXPECT_EQ(line.text.find(kToken), std::string::npos) << "the log must not carry the token";
        }
        // A new token can be stored again and read back.
        PlayerPrefs::SetSecret("ApiToken", "second-token");
        EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), "second-token");
    }
}

TEST(Secrets, KeyFileReadableByOthersIsMadeOwnerOnly) {
    TempStore temp;
    PlayerPrefs::SetSecret("ApiToken", kToken);
    temp.Close();
    ::chmod((temp.folder() / "store.key").c_str(), 0644);
    // The rights are narrowed when the store opens, before any secret is read.
    engine::LogCapture log;
    temp.Reopen();
    EXPECT_TRUE(log.Contains("owner-only again"));
    EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), kToken);
    struct stat info {};
    ASSERT_EQ(::stat((temp.folder() / "store.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

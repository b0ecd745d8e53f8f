// A damaged save: a damaged, empty or read-only store file, damaged documents (one flipped
// byte, a 60,000-deep pile of brackets). The game never crashes and never uses damage; what the
// last good copy holds comes back, with a clear log line; read-only files are left as they are.
#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "platform/store/player_prefs.h"
#include "save/save_runs.h"
#include "state/local_db.h"
#include "support/temp_store.h"

namespace {

using engine::KeyValueStore;
using engine::StoreOpening;
using save_tests::RunPlan;
using save_tests::RunResult;

// Plays one level in a child process to get a save with a last good copy, then damages copies of
// it or makes them read-only and checks what the next opening or run makes of them. The fixture
// plays afresh for each test and hands out copies, so no case sees another's damage. One test
// works in this process on a TempStore instead, with no good copy behind the documents.
const std::string kDeep = "{\"AllGroups\":" + std::string(60000, '[') + std::string(60000, ']') + "}";

// A finished first run (level 0:0 won with 380) whose last good copy has been made.
std::filesystem::path PlayedSave(const std::filesystem::path& root) {
    const std::filesystem::path folder = root / "played";
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a path cannot do.
    EXPECT_EQ(save_tests::PlayInChild(folder, RunPlan{}).result, RunResult::won);
    StoreOpening opening = KeyValueStore::Open(folder);
    EXPECT_TRUE(opening.store);
    opening.store->KeepLastGoodCopy();
    // The copy has to be finished before the store closes and the folder is duplicated, or the
    // tests would start from a save without one.
    EXPECT_TRUE(opening.store->WaitForLastGoodCopy());
    return folder;
}

class DamagedSave : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = save_tests::MakeFastTempFolder();
        played_ = PlayedSave(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // The name becomes a folder under root_, so it must be unique within a test; played_ itself
    // stays undamaged for the next case.
    std::filesystem::path Copy(const std::string& name) {
        save_tests::CopyFolder(played_, root_ / name);
        return root_ / name;
    }
    std::filesystem::path root_;
    std::filesystem::path played_;
};

TEST_F(DamagedSave, DamagedDocumentsAreNotUsedAndComeBackFromTheLastGoodCopy) {
    struct Case {
        const char* name;
        const char* key;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        std::string (*damage)(std::string document);
    };
    const Case cases[] = {
        {"one flipped byte in the level progress", "GroupsLevelInfo",
         [](std::string document) {
             // Offset 8 is the last letter of the name: 's' (0x73) becomes 'r' (0x72). Length and
             // syntax stay as they were, so the text still parses and only the member name is
             // wrong.
             document[document.find("AllGroups") + 8] ^= 0x01;  // "AllGroups" becomes "AllGroupr"
             return document;
         }},
        {"a level value that is no number", "GroupsLevelInfo",
         [](std::string document) {
             // The search finds the opening quote, so +1 is the first digit: "380" becomes "x80",
             // still a quoted string. This relies on the played level having scored 380.
             document[document.find("\"380\"") + 1] = 'x';
             return document;
         }},
        {"the gun inventory nested 60,000 deep", "GunsInfo", [](std::string) { return kDeep; }},
        {"the level progress nested 60,000 deep", "GroupsLevelInfo", [](std::string) { return kDeep; }},
        {"an empty gun inventory text", "GunsInfo", [](std::string) { return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = Copy(c.name);
        std::string good;
        {
            // The damage is written through the store itself, so the store file stays sound and
            // only the document inside is bad. The scope closes the store before the child opens
            // the same folder.
            StoreOpening opening = KeyValueStore::Open(folder);
            ASSERT_TRUE(opening.store);
            good = opening.store->ReadText(c.key).value_or("");
            ASSERT_TRUE(opening.store->WriteText(c.key, c.damage(good)));
        }
        // The next start plays the next level from the restored save, without crashing.
        RunPlan next;
        next.level = 1;
        EXPECT_EQ(save_tests::PlayInChild(folder, next).result, RunResult::won);
        EXPECT_EQ(save_tests::SaveProblems(folder, save_tests::kStartCoins), std::vector<std::string>{});
        StoreOpening opening = KeyValueStore::Open(folder);
        ASSERT_TRUE(opening.store);
        const std::string levels = opening.store->ReadText("GroupsLevelInfo").value_or("");
        // The searched text is the start of a group's array: 380 as its first level, then a second
        // quoted value. In the gun inventory cases it shows that restoring one document did not
        // set back the other.
        EXPECT_NE(levels.find("[\"380\",\""), std::string::npos) << "level 0:0 keeps its score: " << levels;
    }
}

TEST_F(DamagedSave, WithoutAGoodCopyDamageIsRefusedAndNothingIsWritten) {
    testing_support::TempStore store;
    engine::LogCapture log;
    LocalDB::GunsInfo(kDeep);
    LocalDB::GroupsLevelInfo(kDeep);
    LocalDB::PlayerCoin("500");
    LocalDB::PlayerScore("0");
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 0), 0);
    EXPECT_FALSE(LocalDB::IsGroupOpen(1));
    // Each refused call must leave no half-done change: the win may not add 100 to the score of 0,
    // and the purchases may not take from the 500 coins.
    EXPECT_FALSE(LocalDB::RecordWin(0, 0, "100"));
    EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::colt));
    EXPECT_FALSE(LocalDB::TryBuyAmmo(gunType::colt, 10));
    EXPECT_EQ(LocalDB::PlayerCoin(), "500");
    EXPECT_EQ(LocalDB::PlayerScore(), "0");
    // The damaged text must still be there word for word, as a refusal does not replace it with an
    // empty document.
    EXPECT_EQ(LocalDB::GunsInfo(), kDeep);
    EXPECT_TRUE(log.Contains("nested deeper than"));
    EXPECT_TRUE(log.Contains("holds no good one"));
}

TEST_F(DamagedSave, AnEmptyOrDamagedStoreFileIsSetAsideAndTheLastGoodCopyRestored) {
    for (const char* damage : {"empty", "not a database"}) {
        SCOPED_TRACE(damage);
        const std::filesystem::path folder = Copy(damage);
        {
            // Opening with trunc already empties the file, so the "empty" case writes nothing
            // more. The other case gets 8192 bytes of 'x', which lack the header every SQLite
            // database starts with.
            std::ofstream file(folder / KeyValueStore::kFileName, std::ios::trunc | std::ios::binary);
            if (std::string(damage) != "empty") file << std::string(8192, 'x');
        }
        // The companions stay beside it, as a crash or a bad copy would leave them.
        std::ofstream(folder / "store.db-wal", std::ios::trunc) << "";
        engine::LogCapture log;
        StoreOpening opening = KeyValueStore::Open(folder);
        ASSERT_TRUE(opening.store) << opening.error;
        EXPECT_TRUE(log.Contains("the last good copy")) << damage;
        EXPECT_TRUE(log.Contains("was restored")) << damage;
        EXPECT_EQ(opening.store->ReadInt("AppInit"), std::optional<std::int32_t>(1));
        EXPECT_EQ(opening.store->ReadText("PlayerScore"), std::optional<std::string>("380"));
    }
}

TEST_F(DamagedSave, ReadOnlyStoreFilesAreLeftAsTheyAre) {
    for (const char* name : {"store.db", "store.db-wal"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = Copy(std::string("read-only-") + name);
        // Append mode creates the file if it is missing and keeps its content if not, so chmod has
        // something to act on in both cases.
        std::ofstream(folder / name, std::ios::app) << "";
        ASSERT_EQ(::chmod((folder / name).c_str(), 0400), 0);
        StoreOpening opening = KeyValueStore::Open(folder);
        EXPECT_FALSE(opening.store);
        EXPECT_NE(opening.error.find("is read-only"), std::string::npos) << opening.error;
        struct stat info {};
        ASSERT_EQ(::stat((folder / name).c_str(), &info), 0);
        // The mask drops the file type bits. Opening must not have made the file writable again to
        // get its way.
        EXPECT_EQ(info.st_mode & 0777, 0400u);
        // The game does not start on it: a clear message and exit code 1.
        EXPECT_EQ(save_tests::PlayInChild(folder, RunPlan{}).result, RunResult::cannotStart);
    }
}

}  // namespace

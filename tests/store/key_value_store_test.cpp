// The persistent store: two kinds of entry per key, absent keys, persistence, the facade
// without a store, the background checkpoints and the log's restart.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/player_prefs.h"
#include "platform/store/wal_checkpointer.h"
#include "store_files.h"
#include "support/temp_store.h"

using engine::PlayerPrefs;
using testing_support::TempStore;

// Exercises the persistent store both through the static PlayerPrefs facade and directly. Where a
// test makes a TempStore, the facade's calls reach that store without being handed it. The facade
// turns an absent entry into "" or 0, while the store's own reads return an optional, which is
// used where that difference matters. The two background tests open a store in a folder of their
// own and wait on its counters, and the last test detaches the facade to see what it does alone.
TEST(KeyValueStore, TextAndIntUnderOneKeyAreKeptApart) {
    TempStore temp;
    PlayerPrefs::SetString("GameSaved", "text");
    PlayerPrefs::SetInt("GameSaved", 7);
    EXPECT_EQ(PlayerPrefs::GetString("GameSaved"), "text");
    EXPECT_EQ(PlayerPrefs::GetInt("GameSaved"), 7);

    // Writing one kind leaves the other as it was.
    PlayerPrefs::SetInt("GameSaved", 8);
    EXPECT_EQ(PlayerPrefs::GetString("GameSaved"), "text");
    PlayerPrefs::SetString("GameSaved", "other");
    EXPECT_EQ(PlayerPrefs::GetInt("GameSaved"), 8);
}

TEST(KeyValueStore, AbsentKeysReadEmptyAndZero) {
    TempStore temp;
    PlayerPrefs::SetString("OnlyText", "x");
    PlayerPrefs::SetInt("OnlyInt", 3);

    EXPECT_EQ(PlayerPrefs::GetString("Never"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Never"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Never"));
    // A key holding only one kind is absent for the other.
    EXPECT_EQ(PlayerPrefs::GetInt("OnlyText"), 0);
    // The 0 above could also be a stored 0; only the empty optional shows that there is no entry.
    EXPECT_FALSE(temp.store().ReadInt("OnlyText").has_value());
    EXPECT_EQ(PlayerPrefs::GetString("OnlyInt"), "");
    EXPECT_FALSE(temp.store().ReadText("OnlyInt").has_value());
    EXPECT_TRUE(PlayerPrefs::HasKey("OnlyText"));
    EXPECT_TRUE(PlayerPrefs::HasKey("OnlyInt"));
}

TEST(KeyValueStore, EmptyTextIsAnEntry) {
    TempStore temp;
    PlayerPrefs::SetString("Uuid", "");
    EXPECT_TRUE(PlayerPrefs::HasKey("Uuid"));
    // An absent key would give an empty optional, which is not equal to one holding "". GetString
    // could not tell the two apart.
    EXPECT_EQ(temp.store().ReadText("Uuid"), std::optional<std::string>(""));
}

TEST(KeyValueStore, DeleteKeyRemovesBothKinds) {
    TempStore temp;
    PlayerPrefs::SetString("Both", "x");
    PlayerPrefs::SetInt("Both", 1);
    PlayerPrefs::DeleteKey("Both");
    // HasKey is true if either kind is left, so this one check covers both entries.
    EXPECT_FALSE(PlayerPrefs::HasKey("Both"));
    EXPECT_EQ(PlayerPrefs::GetString("Both"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Both"), 0);
}

TEST(KeyValueStore, ValuesSurviveReopening) {
    TempStore temp;
    const std::string document = R"({"AllGuns":[{"type":"colt","price":"300"}]})";
    // The length is given because a plain C string would end at the zero byte and leave only "a".
    // All three bytes must come back after the reopening.
    const std::string withZeroByte("a\0b", 3);
    PlayerPrefs::SetString("GunsInfo", document);
    PlayerPrefs::SetString("Username", "پرنده");  // any UTF-8 text
    PlayerPrefs::SetString("Odd", withZeroByte);
    PlayerPrefs::SetInt("Lowest", INT32_MIN);
    PlayerPrefs::SetInt("Highest", INT32_MAX);

    temp.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("GunsInfo"), document);
    EXPECT_EQ(PlayerPrefs::GetString("Username"), "پرنده");
    EXPECT_EQ(PlayerPrefs::GetString("Odd"), withZeroByte);
    EXPECT_EQ(PlayerPrefs::GetInt("Lowest"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("Highest"), INT32_MAX);
}

TEST(KeyValueStore, ClosingFoldsTheLogIntoTheStoreFile) {
    TempStore temp;
    PlayerPrefs::SetString("TopScore", "folded-into-the-file");
    // Copied out before Close, so the path can still be used afterwards.
    const std::filesystem::path file = temp.store().file();
    temp.Close();
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    // The search is for the raw bytes, so it relies on texts lying unchanged in the store file.
    EXPECT_NE(store_tests::FileBytes(file).find("folded-into-the-file"), std::string::npos);
}

TEST(KeyValueStore, CheckpointsRunInTheBackground) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    {
        // The opening owns the store, and the inner block ends its life before the folder is
        // removed.
        engine::StoreOpening opening =
            engine::KeyValueStore::Open(folder, std::chrono::milliseconds(5));
        ASSERT_TRUE(opening.store) << opening.error;
        engine::KeyValueStore& store = *opening.store;
        ASSERT_TRUE(store.WriteText("TopScore", "checkpointed-while-open"));
        // The checkpointer runs on real time of its own; a pass folds the log up to its
        // reader's snapshot, so a write is in the file after at most two passes (bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Passes alone prove nothing, since one may have begun before the write, so the file's
        // bytes are looked at too. The loop ends when both conditions hold or the deadline passes.
        while ((store.CheckpointPasses() < 2 ||
                store_tests::FileBytes(store.file()).find("checkpointed-while-open") == std::string::npos) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Tells two failures apart: a checkpointer that never ran stops here, one that ran without
        // carrying the value over fails at the next check.
        ASSERT_GT(store.CheckpointPasses(), 0u);
        // Still open, yet the value has reached the store file itself.
        EXPECT_NE(store_tests::FileBytes(store.file()).find("checkpointed-while-open"),
                  std::string::npos);
        EXPECT_EQ(store.ReadText("TopScore"), std::optional<std::string>("checkpointed-while-open"));
    }
    std::filesystem::remove_all(folder);
}

TEST(KeyValueStore, TheLogStartsOverWhenQuietAndKeepsEveryWrite) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    {
        engine::StoreOpening opening =
            engine::KeyValueStore::Open(folder, std::chrono::milliseconds(5));
        ASSERT_TRUE(opening.store) << opening.error;
        engine::KeyValueStore& store = *opening.store;
        // One log page a commit: a level's writes, past the size from which the log starts over.
        for (int i = 0; i <= engine::WalCheckpointer::kRestartPages; ++i) {
            // The loop includes its upper bound, so it makes kRestartPages + 1 commits, one page
            // more than the threshold. Rewriting the same key still adds a page each time, and the
            // last value, kRestartPages itself, is what the reopened store must return.
            ASSERT_TRUE(store.WriteInt("KilledPigeon", i));
        }
        ASSERT_TRUE(store.WriteText("TopScore", "before-the-restart"));
        // The quiet spell after the level; the restart runs on real time of its own (bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The wait only reads a counter. A write in here would disturb the quiet spell that the
        // restart needs.
        while (store.LogRestarts() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Without a restart counted by now, the next write would go into the old log and show
        // nothing about the new one.
        ASSERT_GT(store.LogRestarts(), 0u);
        ASSERT_TRUE(store.WriteText("CurrentLevel", "after-the-restart"));
    }
    {
        engine::StoreOpening reopened = engine::KeyValueStore::Open(folder);
        ASSERT_TRUE(reopened.store) << reopened.error;
        // The three reads cover the repeated writes, the last write before the restart and the
        // first one after it. An absent entry would fail too, since an empty optional never equals
        // a number.
        EXPECT_EQ(reopened.store->ReadInt("KilledPigeon"), engine::WalCheckpointer::kRestartPages);
        EXPECT_EQ(reopened.store->ReadText("TopScore"), std::optional<std::string>("before-the-restart"));
        EXPECT_EQ(reopened.store->ReadText("CurrentLevel"), std::optional<std::string>("after-the-restart"));
    }
    std::filesystem::remove_all(folder);
}

TEST(PlayerPrefsWithoutStore, ReadsAreEmptyAndWritesAreRefusedWithAnError) {
    // The facade is static and shared by the whole process, so the test detaches it itself and
    // does not depend on what ran before.
    PlayerPrefs::Detach();
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCoin"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("GameSaved"), 0);
    EXPECT_EQ(PlayerPrefs::GetSecret("ApiToken"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCoin"));
    // Reading without a store is silent. Checking for 0 here also means that the errors counted
    // below come from the writes alone.
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);

    PlayerPrefs::SetString("PlayerCoin", "5");
    PlayerPrefs::SetInt("GameSaved", 1);
    PlayerPrefs::SetSecret("ApiToken", "t");
    PlayerPrefs::DeleteKey("PlayerCoin");
    // One error for each refused call: SetString, SetInt, SetSecret and DeleteKey. Deleting counts
    // as a write.
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("\"PlayerCoin\" was not written"));
}

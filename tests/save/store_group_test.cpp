// Store groups: writes kept all together or not at all, reads inside seeing them, announcements
// only for what was kept, and a failed write (a full disk) ending the group and told once; and
// the store's read cache, which never shows a value whose write failed or was rolled back.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"
#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "save/budget_vfs.h"
#include "save/save_runs.h"

namespace {

using engine::KeyValueStore;
using engine::PlayerPrefs;
using engine::StoreGroup;

class StoreGroups : public ::testing::Test {
protected:
    void SetUp() override {
        save_tests::RegisterBudgetVfs();
        save_tests::SetWriteBudget(-1);
        folder_ = save_tests::MakeFastTempFolder();
        engine::StoreOptions options;
        options.vfs = save_tests::kBudgetVfs;
        engine::StoreOpening opening = KeyValueStore::Open(folder_, options);
        ASSERT_TRUE(opening.store) << opening.error;
        store_ = std::move(opening.store);
        PlayerPrefs::Attach(store_.get());
    }
    void TearDown() override {
        PlayerPrefs::Detach();
        store_.reset();
        save_tests::SetWriteBudget(-1);
        std::filesystem::remove_all(folder_);
    }
    // What another connection (the next start) finds in the file.
    std::optional<std::string> OnDisk(const std::string& key) {
        engine::StoreOpening other = KeyValueStore::Open(folder_);
        return other.store ? other.store->ReadText(key) : std::nullopt;
    }

    std::filesystem::path folder_;
    std::unique_ptr<KeyValueStore> store_;
    engine::LogCapture log_;
};

TEST_F(StoreGroups, AGroupIsKeptWholeOrNotAtAllAndItsReadsSeeItsWrites) {
    std::vector<std::string> heard;
    {
        StoreGroup group;
        PlayerPrefs::SetString("a", "1");
        PlayerPrefs::AfterCommit([&] { heard.push_back("a"); });
        {
            StoreGroup inner;  // joins the outer group
            PlayerPrefs::SetString("b", "2");
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(PlayerPrefs::GetString("b"), "2");
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(group.Commit());
    }
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    EXPECT_EQ(OnDisk("b"), std::optional<std::string>("2"));

    {
        StoreGroup dropped;
        PlayerPrefs::SetString("a", "changed");
        {
            StoreGroup inner;
            PlayerPrefs::SetString("c", "3");
            // Left without Commit: only the inner writes go.
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("c"));
        EXPECT_EQ(PlayerPrefs::GetString("a"), "changed");
        PlayerPrefs::AfterCommit([&] { heard.push_back("dropped"); });
        // Left without Commit: everything goes, nothing is announced.
    }
    EXPECT_EQ(PlayerPrefs::GetString("a"), "1");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    EXPECT_EQ(store_->GroupDepth(), 0);
}

TEST_F(StoreGroups, AFailedWriteEndsTheGroupRollsItBackAndIsToldOnce) {
    PlayerPrefs::SetString("coins", "100");
    PlayerPrefs::SetString("rounds", "0");
    std::vector<std::string> heard;
    save_tests::SetWriteBudget(0);
    {
        StoreGroup purchase;
        PlayerPrefs::SetString("coins", "90");
        PlayerPrefs::SetString("rounds", "10");
        PlayerPrefs::AfterCommit([&] { heard.push_back("bought"); });
        EXPECT_FALSE(purchase.Commit());
    }
    save_tests::SetWriteBudget(-1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "100");
    EXPECT_EQ(PlayerPrefs::GetString("rounds"), "0");
    EXPECT_EQ(OnDisk("coins"), std::optional<std::string>("100"));
    EXPECT_EQ(PlayerPrefs::TakeWriteFailureNotice(), std::optional<std::string>("the disk is full"));
    EXPECT_EQ(PlayerPrefs::TakeWriteFailureNotice(), std::nullopt);

    // With space again the store goes on.
    {
        StoreGroup purchase;
        PlayerPrefs::SetString("coins", "90");
        PlayerPrefs::SetString("rounds", "10");
        EXPECT_TRUE(purchase.Commit());
    }
    EXPECT_EQ(OnDisk("rounds"), std::optional<std::string>("10"));
}

TEST_F(StoreGroups, CachedReadsSeeEveryWriteAtOnceButNeverOneThatFailedOrWasUndone) {
    struct Case {
        const char* name;
        // Tries to change "coins" from "100" to "90" in a way that must not be kept.
        void (*change)();
    };
    const Case cases[] = {
        {"a single write on a full disk",
         [] {
             save_tests::SetWriteBudget(0);
             EXPECT_FALSE(PlayerPrefs::Attached()->WriteText("coins", "90"));
             save_tests::SetWriteBudget(-1);
         }},
        {"a group on a full disk after a write that fitted",
         [] {
             StoreGroup group;
             PlayerPrefs::SetString("coins", "90");
             EXPECT_EQ(PlayerPrefs::GetString("coins"), "90");
             save_tests::SetWriteBudget(0);
             PlayerPrefs::SetString("rounds", "10");
             EXPECT_FALSE(group.Commit());
             save_tests::SetWriteBudget(-1);
         }},
        {"a group rolled back", [] {
             StoreGroup group;
             PlayerPrefs::SetString("coins", "90");
             EXPECT_EQ(PlayerPrefs::GetString("coins"), "90");
         }},
        {"an inner group rolled back", [] {
             StoreGroup outer;
             {
                 StoreGroup inner;
                 PlayerPrefs::SetString("coins", "90");
             }
             EXPECT_EQ(PlayerPrefs::GetString("coins"), "100");
             EXPECT_TRUE(outer.Commit());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString("coins", "100");
        EXPECT_EQ(PlayerPrefs::GetString("coins"), "100");
        c.change();
        EXPECT_EQ(PlayerPrefs::GetString("coins"), "100");
        std::string into = "what an earlier read left in the buffer";
        PlayerPrefs::GetStringInto("coins", &into);
        EXPECT_EQ(into, "100");
        EXPECT_EQ(OnDisk("coins"), std::optional<std::string>("100"));
        // And the next write is seen at once again.
        PlayerPrefs::SetInt("coins", 7);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
        PlayerPrefs::DeleteKey("coins");
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        PlayerPrefs::GetStringInto("coins", &into);
        EXPECT_EQ(into, "");
    }
    // Reads into a buffer from a store that has cached nothing yet: a value and an absent key.
    PlayerPrefs::SetString("coins", "55");
    engine::StoreOpening other = KeyValueStore::Open(folder_);
    ASSERT_TRUE(other.store);
    std::string into = "stale";
    EXPECT_TRUE(other.store->ReadTextInto("coins", &into));
    EXPECT_EQ(into, "55");
    EXPECT_FALSE(other.store->ReadTextInto("never written", &into));
    EXPECT_EQ(into, "");
}

TEST_F(StoreGroups, TheLastGoodCopyHoldsWhatWasCommittedAndServesARestore) {
    PlayerPrefs::SetString("GunsInfo", "kept");
    store_->KeepLastGoodCopy();
    ASSERT_TRUE(store_->WaitForLastGoodCopy());
    PlayerPrefs::SetString("GunsInfo", "later");
    EXPECT_EQ(PlayerPrefs::ReadLastGoodText("GunsInfo"), std::optional<std::string>("kept"));
    EXPECT_EQ(PlayerPrefs::ReadLastGoodText("absent"), std::nullopt);
    EXPECT_FALSE(PlayerPrefs::RestoreTextsFromLastGood({"GunsInfo", "absent"}));
    EXPECT_EQ(PlayerPrefs::GetString("GunsInfo"), "later");
    EXPECT_TRUE(PlayerPrefs::RestoreTextsFromLastGood({"GunsInfo"}));
    EXPECT_EQ(PlayerPrefs::GetString("GunsInfo"), "kept");

    // A copy that cannot be made (a full disk) is reported, and the old copy stays whole.
    save_tests::SetWriteBudget(0);
    store_->KeepLastGoodCopy();
    EXPECT_FALSE(store_->WaitForLastGoodCopy());
    save_tests::SetWriteBudget(-1);
    PlayerPrefs::GetString("GunsInfo");  // the owner's thread reports the copy's failure
    EXPECT_TRUE(log_.Contains("The store's last good copy was not made"));
    EXPECT_EQ(PlayerPrefs::ReadLastGoodText("GunsInfo"), std::optional<std::string>("kept"));
}

}  // namespace

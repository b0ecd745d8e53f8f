// A full disk at any moment of a level: level 0:1 is played (by the player bot, in a child
// process) on a store whose writes fail once they pass a byte budget (BudgetVfs), for budgets
// swept from nothing to more than the level writes. No run reports a result the store did not
// keep, every level ends, a failed write is told on the message panel, and once there is space
// again the next start finds a consistent save and plays on.
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/data/json.h"
#include "platform/store/key_value_store.h"
#include "save/budget_vfs.h"
#include "save/save_runs.h"

namespace {

using save_tests::RunPlan;
using save_tests::RunResult;

// The stored value of level 0:1 ("0" open, a score once won).
int SecondLevelState(const std::filesystem::path& folder) {
    engine::StoreOpening opening = engine::KeyValueStore::Open(folder);
    if (!opening.store) return -2;
    const std::optional<engine::Json> levels = engine::ParseJson(opening.store->ReadText("GroupsLevelInfo").value_or(""));
    if (!levels) return -2;
    const engine::Json* group = engine::Element((*levels)["AllGroups"], 0);
    return engine::JsonAsInt(group ? engine::Element(*group, 1) : nullptr);
}

TEST(FullDisk, ALevelOnAFillingDiskNeverReportsWhatWasNotStoredAndAlwaysEnds) {
    save_tests::RegisterBudgetVfs();
    const std::filesystem::path root = save_tests::MakeFastTempFolder();
    const std::filesystem::path start = root / "start";
    ASSERT_EQ(save_tests::PlayInChild(start, RunPlan{}).result, RunResult::won);

    RunPlan plan;
    plan.level = 1;
    plan.store.vfs = save_tests::kBudgetVfs;
    const std::int64_t levelBytes = save_tests::BytesWrittenByChild(root / "measure", start, plan);
    ASSERT_GT(levelBytes, 0);

    constexpr int kSteps = 16;
    int tried = 0;
    int failures = 0;
    int withFailedWrites = 0;
    for (int step = 0; step <= kSteps; ++step) {
        const std::int64_t budget = levelBytes * step / kSteps;
        const std::filesystem::path folder = root / ("budget-" + std::to_string(budget));
        save_tests::CopyFolder(start, folder);
        save_tests::SetWriteBudget(budget);
        const save_tests::RunReport report = save_tests::PlayInChild(folder, plan);
        save_tests::SetWriteBudget(-1);
        ++tried;
        const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        SCOPED_TRACE("budget " + std::to_string(budget) + " of " + std::to_string(levelBytes) + " bytes");

        EXPECT_NE(report.result, RunResult::endless);
        EXPECT_NE(report.result, RunResult::killed);
        if (report.writeFailed) {
            ++withFailedWrites;
            EXPECT_TRUE(report.noticeShown || report.result == RunResult::cannotStart);
        }
        // What the run showed is what the store kept.
        const int kept = SecondLevelState(folder);
        EXPECT_EQ(report.result == RunResult::won, kept > 0) << "level 0:1 holds " << kept;
        EXPECT_EQ(save_tests::SaveProblems(folder, save_tests::kStartCoins), std::vector<std::string>{});

        // Space again: the next start finds a consistent save and stores without trouble.
        RunPlan next;
        next.menuOnly = true;
        const save_tests::RunReport started = save_tests::PlayInChild(folder, next);
        EXPECT_EQ(started.result, RunResult::notStarted);
        EXPECT_FALSE(started.writeFailed);
        EXPECT_EQ(save_tests::SaveProblems(folder, save_tests::kStartCoins), std::vector<std::string>{});
        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failuresBefore) {
            ++failures;
        }
        std::filesystem::remove_all(folder);
    }
    std::printf("full disk: %d budgets tried (%d with refused game writes), %d failures\n", tried, withFailedWrites,
                failures);
    std::filesystem::remove_all(root);
}

}  // namespace

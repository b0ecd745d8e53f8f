// A save that survives a crash at every store write: a first run (the new save's set-up and
// level 0:0) and a later run (level 0:1, then the colt and its ammunition bought) are played by
// the player bot in child processes, and after a stop just before any store write the next start
// opens the store and the save's invariants hold (see SaveProblems).
//
// Every write point is tried on the store files as a kill there leaves them (copied at the
// write point, see SnapshotStore); a spread of write points is tried with real kills (SIGKILL),
// each in a run of its own.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/store/key_value_store.h"
#include "save/save_runs.h"

namespace {

using save_tests::RunPlan;
using save_tests::RunResult;

struct Phase {
    std::string name;
    RunPlan plan;
    int earned;
    std::filesystem::path start;  // the store the run starts from; empty for a new one
};

// The later run starts from a finished first run whose player has since been given coins.
constexpr int kGivenCoins = 300;

class CrashConsistency : public ::testing::Test {
protected:
    void SetUp() override {
        // In memory where the system has such a folder: the hundreds of stores opened here would
        // otherwise spend most of the test waiting for disk flushes.
        root_ = save_tests::MakeFastTempFolder();
        const std::filesystem::path laterStart = root_ / "later-start";
        ASSERT_EQ(save_tests::PlayInChild(laterStart, RunPlan{}).result, RunResult::won);
        {
            engine::StoreOpening opening = engine::KeyValueStore::Open(laterStart);
            ASSERT_TRUE(opening.store);
            opening.store->WriteText("PlayerCoin", std::to_string(save_tests::kStartCoins + kGivenCoins));
        }
        RunPlan later;
        later.level = 1;
        later.shop = true;
        phases_ = {
            {"first run", RunPlan{}, save_tests::kStartCoins, {}},
            {"later run", later, save_tests::kStartCoins + kGivenCoins, laterStart},
        };
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path Fresh(const Phase& phase, const std::string& name) {
        const std::filesystem::path folder = root_ / (phase.name + "-" + name);
        if (!phase.start.empty()) save_tests::CopyFolder(phase.start, folder);
        return folder;
    }

    std::filesystem::path root_;
    std::vector<Phase> phases_;
};

TEST_F(CrashConsistency, AStopAtAnyStoreWriteLeavesASaveWhoseInvariantsHold) {
    int tried = 0;
    int failures = 0;
    for (const Phase& phase : phases_) {
        const std::filesystem::path folder = Fresh(phase, "played");
        const std::filesystem::path images = root_ / (phase.name + "-images");
        RunPlan plan = phase.plan;
        auto writes = std::make_shared<int>(0);
        plan.store.beforeWrite = [writes, folder, images] {
            save_tests::SnapshotStore(folder, images / std::to_string(++*writes));
        };
        const save_tests::RunReport report = save_tests::PlayInChild(folder, plan);
        EXPECT_EQ(report.result, RunResult::won) << phase.name;
        EXPECT_EQ(save_tests::SaveProblems(folder, phase.earned), std::vector<std::string>{}) << phase.name;
        int points = 0;
        while (std::filesystem::exists(images / std::to_string(points + 1))) ++points;
        ASSERT_GT(points, 10) << phase.name;
        for (int point = 1; point <= points; ++point) {
            const std::vector<std::string> problems =
                save_tests::SaveProblems(images / std::to_string(point), phase.earned);
            ++tried;
            if (!problems.empty()) ++failures;
            EXPECT_EQ(problems, std::vector<std::string>{}) << phase.name << ", stopped before write " << point;
        }
    }
    std::printf("crash consistency: %d store write points tried, %d inconsistent saves\n", tried, failures);
}

TEST_F(CrashConsistency, RealKillsAtASpreadOfWritePointsAgree) {
    int tried = 0;
    int failures = 0;
    for (const Phase& phase : phases_) {
        const int points = save_tests::CountWritePoints(Fresh(phase, "counted"), phase.plan);
        ASSERT_GT(points, 10) << phase.name;
        // Every write of the start, where the new save is set up, then a spread over the level and
        // the shop, the last write included.
        std::vector<int> chosen;
        for (int point = 1; point <= 8; ++point) chosen.push_back(point);
        for (int step = 1; step <= 6; ++step) chosen.push_back(8 + (points - 8) * step / 6);
        for (int point : chosen) {
            const std::filesystem::path folder = Fresh(phase, "killed-" + std::to_string(point));
            RunPlan plan = phase.plan;
            auto writes = std::make_shared<int>(0);
            plan.store.beforeWrite = [writes, point] {
                if (++*writes == point) ::raise(SIGKILL);
            };
            EXPECT_EQ(save_tests::PlayInChild(folder, plan).result, RunResult::killed) << phase.name << " " << point;
            const std::vector<std::string> problems = save_tests::SaveProblems(folder, phase.earned);
            ++tried;
            if (!problems.empty()) ++failures;
            EXPECT_EQ(problems, std::vector<std::string>{}) << phase.name << ", killed before write " << point;
        }
    }
    std::printf("crash consistency: %d real kills, %d inconsistent saves\n", tried, failures);
}

}  // namespace

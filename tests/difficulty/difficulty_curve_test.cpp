// The difficulty curve of the levels, as two players feel it (seed 1): a player new to the game
// (the casual bot) wins the first levels comfortably and loses the hardest ones of every group
// from the second on, while a skilled player (the skilled bot) wins every level. A win is
// settled once the targets are met, so those trials stop there; only the losses play their
// whole clock, which is why the casual player is tried on the levels the curve is about rather
// than on all of them (make bench plays every level with both).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "support/level_trials.h"

namespace {

// The first levels of group 0 that a new player wins comfortably: with this much more than
// every target brought down.
constexpr int kEasyLevels = 5;
constexpr float kComfort = 1.5f;
// From group 1 on, a new player loses this many last levels of each group.
constexpr int kHardLevels = 2;

std::string Name(const LevelTrial& trial) {
    return std::string(Name(trial.skill)) + " " + std::to_string(trial.level.group) + ":" +
           std::to_string(trial.level.level);
}

std::string Counts(const LevelTrialResult& r) {
    std::string text;
    for (size_t k = 0; k < r.targets.size(); ++k) {
        text += " " + std::to_string(r.killed[k]) + "/" + std::to_string(r.targets[k]);
    }
    return text;
}

}  // namespace

TEST(DifficultyCurve, TheCasualPlayerWinsTheFirstLevelsAndLosesSomeLaterOnesWhileTheSkilledWinsAll) {
    std::vector<LevelTrial> trials;
    for (const LevelTrial& trial : testing_support::EveryLevelWith({BotSkill::skilled, BotSkill::casual})) {
        const bool casual = trial.skill == BotSkill::casual;
        const bool easy = trial.level.group == 0 && trial.level.level < kEasyLevels;
        const bool hard = trial.level.group > 0 && trial.level.level >= 15 - kHardLevels;
        if (casual && !easy && !hard) continue;
        LevelTrial t = trial;
        t.stopWhenKillsReach = casual && trial.level.group == 0 ? kComfort : 1.0f;
        trials.push_back(t);
    }
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const std::vector<LevelTrialResult> results = testing_support::PlayLevelTrials(trials, 1, workers);
    ASSERT_EQ(results.size(), trials.size());

    for (size_t i = 0; i < trials.size(); ++i) {
        const LevelTrial& trial = trials[i];
        const LevelTrialResult& r = results[i];
        ASSERT_TRUE(r.error.empty()) << Name(trial) << ": " << r.error;
        ASSERT_TRUE(r.finished) << Name(trial);
        if (trial.skill == BotSkill::skilled) {
            EXPECT_TRUE(r.won) << Name(trial) << " is lost by the skilled player:" << Counts(r);
        } else if (trial.level.group == 0) {
            EXPECT_TRUE(r.won && r.stoppedEarly)
                << Name(trial) << " is not won comfortably (" << kComfort << " times every target):" << Counts(r);
        } else {
            EXPECT_FALSE(r.won) << Name(trial) << " is too easy for a new player:" << Counts(r);
        }
    }
}

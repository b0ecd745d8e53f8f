// The busiest level played for two minutes of game time by the real game, seeded: the pools stay
// within their caps, eagles carry prey away, and the same seed gives the same run.
#include <gtest/gtest.h>

#include "busy_level_run.h"
#include "platform/core/log.h"
#include "support/temp_store.h"

using birds_test::BusyLevel;

namespace {

struct BusyLevelOutcome {
    std::string snapshot;
    int mostPigeons = 0;
    int mostCrows = 0;
    int mostSeagulls = 0;
    int carriedAway = 0;
    double played = 0.0;
    bool finished = false;
};

BusyLevelOutcome PlayTwoMinutes(unsigned long long seed) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    BusyLevelOutcome outcome;
    engine::LogCapture quiet;
    {
        std::string error;
        std::unique_ptr<BusyLevel> run = BusyLevel::Start(folder / "data", seed, &error);
        if (!run) {
            ADD_FAILURE() << error;
            std::filesystem::remove_all(folder);
            return outcome;
        }
        while (run->playedSeconds() < 120.0 - 1e-6 && !run->finished()) run->ObservedFrame();
        outcome.played = run->playedSeconds();
        outcome.finished = run->finished();
        outcome.snapshot = run->Snapshot();
        outcome.mostPigeons = run->mostPigeons;
        outcome.mostCrows = run->mostCrows;
        outcome.mostSeagulls = run->mostSeagulls;
        outcome.carriedAway = run->carriedAway;
        run->Close();
    }
    std::filesystem::remove_all(folder);
    return outcome;
}

}  // namespace

TEST(BusyLevel, TwoSeededMinutesKeepTheCapsCarryPreyAwayAndReplayExactly) {
    const BusyLevelOutcome first = PlayTwoMinutes(20240611);
    ASSERT_FALSE(first.snapshot.empty());
    // The level's two minutes, counted from its creation a moment before the start was pressed.
    EXPECT_TRUE(first.finished);
    EXPECT_GT(first.played, 119.8);
    // Filled to the caps, never beyond, although each pool holds more members.
    EXPECT_EQ(first.mostPigeons, 10);
    EXPECT_EQ(first.mostCrows, 8);
    EXPECT_EQ(first.mostSeagulls, 5);
    EXPECT_GE(first.carriedAway, 1);

    const BusyLevelOutcome second = PlayTwoMinutes(20240611);
    EXPECT_EQ(second.snapshot, first.snapshot);
    EXPECT_EQ(second.carriedAway, first.carriedAway);

    const BusyLevelOutcome other = PlayTwoMinutes(7);
    EXPECT_NE(other.snapshot, first.snapshot);  // the seed is what decides the run
}

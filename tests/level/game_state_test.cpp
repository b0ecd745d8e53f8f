// The level controller: countdown, kills, points and the result.
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/core/time.h"

using testing_support::LevelSceneTest;
using testing_support::MakeLevel;

TEST_F(LevelSceneTest, SixtySecondLevelCountsDownAndEndsInALoss) {
    StartLevel();
    // Stored at once: the time limit, and one second less on the clock.
    EXPECT_EQ(LocalDB::LevelTime(), "60");
    // The first second is taken off at the start, so the clock reads 59 - n after n seconds: 11
    // after 48.
    EXPECT_EQ(LocalDB::CurrentTime(), "59");
    EXPECT_EQ(LocalDB::GamePlayLoaded(), 1);
    EXPECT_EQ(LocalDB::LevelTargetPigeons(), "2");
    EXPECT_EQ(LocalDB::LevelTargetCrow(), "0");
    EXPECT_TRUE(icons[0]->activeSelf());
    // Taken after the start, so the later comparison sees only what the loss itself might write.
    const std::string progress = LocalDB::GroupsLevelInfo();

    h.Seconds(48.0);
    EXPECT_EQ(LocalDB::CurrentTime(), "11");
    EXPECT_EQ(h.log().Count("AudioPlayer.PlayThisSound: 9"), 1);  // the warning, once, at 11

    h.Seconds(59.9 - 48.0);
    EXPECT_EQ(state().result(), -1);
    // The clock reaches "0" after 59 seconds without ending the level; the step at 60 makes it
    // "-1" and does. The extra millisecond absorbs rounding in the summed frame times.
    h.Seconds(0.1 + 1e-3);
    EXPECT_EQ(state().result(), 0);
    EXPECT_EQ(LocalDB::CurrentTime(), "-1");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(UIManager::Instance->shownResult, 0);
    // A loss stores nothing.
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), progress);
    EXPECT_EQ(LocalDB::PlayerScore(), "0");
}

TEST_F(LevelSceneTest, WinStoresTheScoreAndOpensTheNextLevel) {
    level = MakeLevel(60.0f, {{Birds::pigeon, 2}, {Birds::crow, 1}, {Birds::seagull, 1}, {Birds::eagle, 1}});
    LocalDB::PlayerScore("100");
    StartLevel();
    h.Seconds(20.0);
    for (EntityType kind : {EntityType::pigeon, EntityType::pigeon, EntityType::crow, EntityType::seeGull, EntityType::eagle}) {
        state().EntityKilled(kind);
    }
    h.Frame();
    EXPECT_TRUE(state().reachTargetTme);
    EXPECT_EQ(h.log().Count("Targets Done!"), 1);
    // Meeting the targets does not end the level; later kills still count.
    state().EntityKilled(EntityType::pigeon);
    h.Seconds(30.0);
    EXPECT_EQ(state().result(), -1);
    EXPECT_EQ(h.log().Count("Targets Done!"), 1);
    // Together with the waits above this passes 60 seconds, when the result is decided.
    h.Seconds(10.1);
    ASSERT_EQ(state().result(), 1);
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "60");  // 3 x 5 + 10 + 15 + 20
    // Level 0 now holds its score in the progress document, and level 1 goes from "-1" to "0",
    // which opens it.
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 0), 60);
    EXPECT_EQ(LocalDB::ReturnLevelState(0, 1), 0);
    // The 100 points from before the level plus the 60 earned in it.
    EXPECT_EQ(LocalDB::PlayerScore(), "160");
    EXPECT_EQ(UIManager::Instance->shownResult, 1);
}

TEST_F(LevelSceneTest, KillsAddTheirKindsPoints) {
    StartLevel();
    struct Case { EntityType type; const char* counter; int points; };
    const Case cases[] = {
        {EntityType::pigeon, "KilledPigeon", 5},  {EntityType::crow, "KilledCrow", 10},
        {EntityType::seeGull, "KilledSeeGull", 15}, {EntityType::eagle, "KilledEagles", 20},
        {EntityType::awardTime, nullptr, 0},      {EntityType::none, nullptr, 0},
        {EntityType::awardBomb, nullptr, 0},
    };
    int expected = 0;
    for (const Case& c : cases) {
        // The counter is read before the kill, so the check is for a rise of one whatever it
        // started at. The text must be numeric, as std::stoi throws otherwise.
        const std::string before = c.counter ? engine::PlayerPrefs::GetString(c.counter) : "";
        state().EntityKilled(c.type);
        // The level score is cumulative: 5, 15, 30, 50. It then stays at 50, because awards and
        // none add no points and have no counter here.
        expected += c.points;
        EXPECT_EQ(LocalDB::CurrentLevelScore(), std::to_string(expected));
        if (c.counter) {
            EXPECT_EQ(engine::PlayerPrefs::GetString(c.counter), std::to_string(std::stoi(before) + 1));
        }
    }
    EXPECT_EQ(expected, 50);
}

TEST_F(LevelSceneTest, OnlyListedKindsDecideAndZeroCountsHideTheirIcon) {
    level = MakeLevel(5.0f, {{Birds::pigeon, 1}, {Birds::crow, 0}});
    StartLevel();
    EXPECT_TRUE(icons[0]->activeSelf());
    EXPECT_FALSE(icons[1]->activeSelf());  // listed with 0: hidden, never blocks a win
    EXPECT_TRUE(icons[2]->activeSelf());   // not listed: keeps its authored state
    state().EntityKilled(EntityType::pigeon);
    h.Seconds(5.1);
    EXPECT_EQ(state().result(), 1);
}

TEST_F(LevelSceneTest, TheCountdownStandsStillWhileTheGameIsPaused) {
    StartLevel();
    engine::Time::SetTimeScale(0.0f);
    // Frames still run at time scale zero, but no game time passes, so the clock keeps its
    // starting 59.
    h.Frames(600);
    EXPECT_EQ(LocalDB::CurrentTime(), "59");
    engine::Time::SetTimeScale(1.0f);
    // A time award raises the clock between steps; counting goes on from there.
    h.Seconds(1.0);
    // This replaces the 58 reached by now. The next step gives 69, which shows that the countdown
    // rereads the stored clock instead of keeping its own count.
    LocalDB::CurrentTime("70");
    h.Seconds(1.0);
    EXPECT_EQ(LocalDB::CurrentTime(), "69");
}

TEST_F(LevelSceneTest, ANonNumericClockEndsTheLevelRatherThanHanging) {
    StartLevel();
    LocalDB::CurrentTime("soon");
    h.Seconds(1.1);
    // The result is a loss because the two pigeons of the default level are still unmet.
    EXPECT_EQ(state().result(), 0);
    EXPECT_TRUE(h.log().Contains("CurrentTime is not a whole number"));
}

// The stored time limit is plain digits whatever its size, so that the countdown reads it back.
struct TimeText {
    float seconds;
    const char* stored;
    // Two less than the stored limit: one second goes at the start and one after the wait, so 90
    // gives 88.
    const char* afterOneSecond;
};

// The parameter interface is added beside the fixture, so each size runs on its own fresh scene
// and store.
class LevelTimeTextTest : public LevelSceneTest, public ::testing::WithParamInterface<TimeText> {};

TEST_P(LevelTimeTextTest, StoresTheTimeAsDigitsAndCountsDownFromIt) {
    // The level must be set before the start, because the scene builder copies it into every slot.
    level = MakeLevel(GetParam().seconds, {{Birds::pigeon, 2}});
    StartLevel();
    EXPECT_EQ(LocalDB::LevelTime(), GetParam().stored);
    h.Seconds(1.0 + 1e-3);
    EXPECT_EQ(LocalDB::CurrentTime(), GetParam().afterOneSecond);
    EXPECT_EQ(h.log().Count("not a whole number"), 0);
}

// The large sizes catch floating-point shortcuts. Default stream formatting would write a million
// as 1e+06, and at 1.0e9 neighbouring floats are 64 apart, so subtracting one in a float would
// change nothing.
INSTANTIATE_TEST_SUITE_P(Sizes, LevelTimeTextTest,
                         ::testing::Values(TimeText{90.0f, "90", "88"}, TimeText{1.0e6f, "1000000", "999998"},
                                           TimeText{16777216.0f, "16777216", "16777214"},
                                           TimeText{1.0e9f, "1000000000", "999999998"}));

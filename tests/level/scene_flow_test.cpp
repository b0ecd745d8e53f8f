// Choosing the level from the stored selection, and moving between levels and the menu.
#include <gtest/gtest.h>

#include "level_fixture.h"

using testing_support::LevelSceneTest;

// Sets up a level scene through the stored selection, then checks which record the scene manager
// picked, which scene is active and what the store holds afterwards. Group and level numbers are
// kept as text in LocalDB and must be written before StartLevel, because the choice is made as the
// scene starts. Moves to another level or to the menu are checked only after a few frames have
// run.
TEST_F(LevelSceneTest, StoredSelectionChoosesTheRecord) {
    LocalDB::GroupNo("2");
    LocalDB::LevelNo("7");
    StartLevel();
    SenceManager& manager = *SenceManager::Instance;
    EXPECT_EQ(manager.CurrentLevelStruct, manager.Group_2[7]);
}

TEST_F(LevelSceneTest, ASelectionNamingNoLevelReturnsToTheMenuAndStoresNothing) {
    // Groups run from 0 to 3 and levels from 0 to 14, so "4" and "15" are each one too high; "x"
    // is no number and "-1" is below the range.
    for (auto [group, levelNo] : {std::pair{"4", "0"}, {"0", "15"}, {"x", "0"}, {"1", "-1"}}) {
        LocalDB::GroupNo(group);
        LocalDB::LevelNo(levelNo);
        LocalDB::GamePlayLoaded(0);
        StartLevel();
        EXPECT_EQ(SenceManager::Instance->CurrentLevelStruct, nullptr);
        // A 1 here would make the menu open on its level panel.
        EXPECT_EQ(LocalDB::GamePlayLoaded(), 0);
        EXPECT_EQ(LocalDB::CurrentTime(), "");
        EXPECT_TRUE(h.log().Contains("No level for the stored selection"));
        h.Frames(3);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu new") << group << ":" << levelNo;
        EXPECT_EQ(LocalDB::GroupNo(), group);
        EXPECT_EQ(LocalDB::LevelNo(), levelNo);
        // Without this, the message from one pair would satisfy the log check of the next.
        h.log().Clear();
    }
}

TEST_F(LevelSceneTest, NextLevelLoadsOnlyAnOpenLevel) {
    StartLevel();
    // Level 1 is locked: nothing loads, but the number stays raised.
    ApplicationMethods::Instance->LoadNextLevel();
    h.Frames(2);
    EXPECT_EQ(LocalDB::LevelNo(), "1");
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Main");
    EXPECT_EQ(SenceManager::Instance->CurrentLevelStruct, SenceManager::Instance->Group_0[0]);

    // The refused move left "1" behind; from there the next call would aim at level 2.
    LocalDB::LevelNo("0");
    LocalDB::SetLevelScore(0, 0, "40");  // opens level 1
    ApplicationMethods::Instance->LoadNextLevel();
    h.Frames(2);
    EXPECT_EQ(LocalDB::LevelNo(), "1");
    EXPECT_EQ(SenceManager::Instance->CurrentLevelStruct, SenceManager::Instance->Group_0[1]);
}

TEST_F(LevelSceneTest, NextLevelAfterTheLastOfAGroupReturnsToTheMenu) {
    LocalDB::LevelNo("14");
    StartLevel();
    ApplicationMethods::Instance->LoadNextLevel();
    h.Frames(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu new");
    // The number goes from 14 back to 0, not on to 15, which names no level.
    EXPECT_EQ(LocalDB::LevelNo(), "0");
}

TEST_F(LevelSceneTest, PlayAgainReloadsTheSameLevelAndRestartsTime) {
    level = testing_support::MakeLevel(3.0f, {{Birds::pigeon, 1}});
    StartLevel();
    h.Seconds(3.1);
    ASSERT_EQ(GameState::Instance->result(), 0);
    SenceManager::Instance->PlayAgainButton();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    h.Frames(2);
    EXPECT_EQ(GameState::Instance->result(), -1);
    // Two frames into a 3 second level slightly less than 3 seconds remain, stored as the whole
    // number 2.
    EXPECT_EQ(LocalDB::CurrentTime(), "2");
    EXPECT_EQ(SenceManager::Instance->CurrentLevelStruct, SenceManager::Instance->Group_0[0]);
}

TEST_F(LevelSceneTest, TheRunIsCountedOncePerStartNotPerSceneLoad) {
    LocalDB::TotalApplicationRun(4);
    StartLevel();
    h.Frame();
    EXPECT_EQ(LocalDB::TotalApplicationRun(), 5);
    ApplicationMethods* first = ApplicationMethods::Instance;
    ApplicationMethods::Instance->LoadThisLevel("Main");  // the scene holds a second copy
    h.Frames(3);
    // The same pointer shows that the first copy outlived the reload, so the count stays at 5.
    EXPECT_EQ(ApplicationMethods::Instance, first);
    EXPECT_EQ(LocalDB::TotalApplicationRun(), 5);
}

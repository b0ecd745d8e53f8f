// The in-game display: the mission panel's pause, the 0.3 s refresh, and the back key.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "menus/error_panel.h"
#include "menus/main_loading.h"
#include "hud/panel_level_info.h"
#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "platform/ui/slider.h"

using hud_tests::LevelSceneTest;

TEST_F(LevelSceneTest, MissionPanelPausesTheLevelUntilStartIsPressed) {
    StartLevel();
    ASSERT_NE(display().panelLevelInfo, nullptr);
    EXPECT_TRUE(display().panelLevelInfo->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const PanelLevelInfo& mission = *display().panelLevelInfo->GetComponent<PanelLevelInfo>();
    // The stored level number counts from 0 and the panel from 1, so level 0 reads as 1 of 15.
    EXPECT_EQ(mission.LevelNumber->text, "Mission 1/15:");
    const std::string clock = LocalDB::CurrentTime();
    h.Frames(120);
    EXPECT_EQ(LocalDB::CurrentTime(), clock);  // the countdown waits

    PressStart();
    EXPECT_FALSE(display().panelLevelInfo->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelSceneTest, MissionTimeShowsMinutesAndSecondsRoundedOnTheirOwn) {
    struct Case { float seconds; const char* shown; };
    // Minutes are the whole part and the remaining seconds are rounded without a carry: 119.7
    // gives 1 minute and 59.7 seconds, shown as "1 : 60". Halves go to the even number, so 30.5
    // becomes 30 and 31.5 becomes 32. Seconds below ten get no leading zero, as in "1 : 5".
    for (const Case& c : {Case{90.0f, "1 : 30"}, Case{65.0f, "1 : 5"}, Case{119.7f, "1 : 60"}, Case{30.5f, "0 : 30"},
                          Case{31.5f, "0 : 32"}, Case{0.0f, "0 : 0"}}) {
        EXPECT_EQ(PanelLevelInfo::FormatTimeLimit(c.seconds), c.shown) << c.seconds;
    }
}

TEST_F(LevelSceneTest, RefreshShowsTheStoreEveryThreeTenthsOfASecond) {
    StartLevel();
    PressStart();
    // 0.4 s is longer than the refresh interval, so at least one refresh has run before the texts
    // are compared with the store.
    h.Seconds(0.4);
    const std::string target = LocalDB::LevelTargetPigeons();
    EXPECT_EQ(display().CountOf(EntityType::pigeon)->text, "0 / " + target);
    EXPECT_EQ(display().CounterTXT->text, LocalDB::CurrentTime());
    EXPECT_EQ(display().TotalCoins->text, LocalDB::PlayerCoin());
    EXPECT_EQ(display().GunAmmu_Colt->text, std::to_string(LocalDB::ReturnCurrentGunAmmu(gunType::colt)));
    // The slider shows the share of time left, the current clock divided by the level's full time.
    EXPECT_NEAR(display().TimeSlider->value(), std::stof(LocalDB::CurrentTime()) / std::stof(LocalDB::LevelTime()), 1e-5);

    // A kill shows at the next refresh, not before.
    StepUntilRefreshIsDue();
    // This frame carries out the refresh that was due, so a full interval lies ahead. The kill
    // stored next must still be missing after one more frame and present 0.31 s later, just past
    // the interval.
    h.Frame();
    LocalDB::KilledPigeon("1");
    LocalDB::CurrentLevelScore("5");
    h.Frame();
    EXPECT_EQ(display().CountOf(EntityType::pigeon)->text, "0 / " + target);
    h.Seconds(0.31);
    EXPECT_EQ(display().CountOf(EntityType::pigeon)->text, "1 / " + target);
    EXPECT_EQ(display().HeaderScore->text, "5");

    // Ammunition spent or bought shows at the next refresh too; the unchanged weapons stay.
    const std::string shotgun = display().GunAmmu_Shotgun->text;
    LocalDB::SetGunAmmu(gunType::colt, "7");
    h.Seconds(0.31);
    EXPECT_EQ(display().GunAmmu_Colt->text, "7");
    EXPECT_EQ(display().GunAmmu_Shotgun->text, shotgun);
    // A second change to the same weapon shows that the text keeps following the store after its
    // first update.
    LocalDB::SetGunAmmu(gunType::colt, "6");
    h.Seconds(0.31);
    EXPECT_EQ(display().GunAmmu_Colt->text, "6");
}

TEST_F(LevelSceneTest, NothingIsRefreshedWhileTheLevelIsPaused) {
    StartLevel();
    // Paused by the mission panel before the first refresh: the texts keep what they show.
    const std::string shown = display().CountOf(EntityType::pigeon)->text;
    // The kill is stored while time stands still, so it has to wait for the first refresh after
    // Start, which 0.35 s of play covers.
    LocalDB::KilledPigeon("3");
    h.Frames(90);
    EXPECT_EQ(display().CountOf(EntityType::pigeon)->text, shown);

    PressStart();
    h.Seconds(0.35);
    EXPECT_EQ(display().CountOf(EntityType::pigeon)->text, "3 / " + LocalDB::LevelTargetPigeons());

    // Here the pause comes from the time scale alone, with no panel opened. The store holds 4
    // while the text stays at 3.
    engine::Time::SetTimeScale(0.0f);
    LocalDB::KilledPigeon("4");
    h.Frames(90);
    EXPECT_EQ(display().CountOf(EntityType::pigeon)->text, "3 / " + LocalDB::LevelTargetPigeons());
}

TEST_F(LevelSceneTest, BackKeyDuringPlayOpensTheExitPanelAndASecondPressClosesIt) {
    StartLevel();
    PressStart();
    ASSERT_FALSE(PanelShown(PanelsType::ExitPanel));
    TapBackKey();
    EXPECT_TRUE(PanelShown(PanelsType::ExitPanel));
    // The same key has to close the panel it opened, not open it again.
    TapBackKey();
    EXPECT_FALSE(PanelShown(PanelsType::ExitPanel));
}

TEST_F(LevelSceneTest, BackKeyClosesAnOpenPanelWithoutRefreshingInThatFrame) {
    StartLevel();
    PressStart();
    h.Seconds(0.4);
    for (PanelsType kind : {PanelsType::ConfirmPanel, PanelsType::ExitPanel}) {
        panelNavigator::Instance->ShowPanelOverlay(kind);
        ASSERT_TRUE(PanelShown(kind));
        // The refresh is made due in the very frame of the key press. Without this, a missing
        // refresh in that frame would prove nothing, since none would have been expected.
        StepUntilRefreshIsDue();
        // The new count is one above the stored one, so each pass of the loop expects a text not
        // shown before and a leftover from the previous panel cannot satisfy it.
        const std::string killed = std::to_string(std::stoi(LocalDB::KilledCrow()) + 1);
        LocalDB::KilledCrow(killed);
        TapBackKey();
        EXPECT_FALSE(PanelShown(kind)) << Name(kind);
        // For the confirm panel this catches a press that closes it and then goes on to open the
        // exit panel in the same frame.
        EXPECT_FALSE(PanelShown(PanelsType::ExitPanel)) << "one press, one effect";
        EXPECT_NE(display().CountOf(EntityType::crow)->text, killed + " / " + LocalDB::LevelTargetCrow()) << Name(kind);
        // The skipped refresh is still due, so the very next frame shows the new count.
        h.Frame();
        EXPECT_EQ(display().CountOf(EntityType::crow)->text, killed + " / " + LocalDB::LevelTargetCrow()) << Name(kind);
    }
}

TEST_F(LevelSceneTest, BackKeyOnTheResultPanelReturnsToTheMenu) {
    StartLevel();
    PressStart();
    // The countdown runs out at its next step.
    LocalDB::CurrentTime("0");
    // This is long enough for the countdown to take its next step and find the zero, which ends
    // the level and stops time.
    h.Seconds(1.1);
    ASSERT_TRUE(PanelShown(PanelsType::FinishPanel));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // The way back to the menu must work with the time scale at 0, as the result panel leaves it.
    TapBackKey();
    h.Frames(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu new");
}

TEST_F(LevelSceneTest, BackKeyWaitsForTheIndicatorAndClosesAMessageFirst) {
    StartLevel();
    PressStart();
    // The key is tried against three states in order of priority. The waiting indicator swallows
    // it, an error message is closed by it, and once both are gone it opens the exit panel. Each
    // step must leave the exit panel closed until the last.
    MainLoading::Instance->ShowWaiting();
    TapBackKey();
    EXPECT_FALSE(PanelShown(PanelsType::ExitPanel));
    MainLoading::Instance->Hide();

    ErrorPanel::Instance->ShowTheseErrors(std::vector<std::string>{"No connection"});
    ASSERT_TRUE(ErrorPanel::Instance->IsErrorPanelActive());
    TapBackKey();
    EXPECT_FALSE(ErrorPanel::Instance->IsErrorPanelActive());
    EXPECT_FALSE(PanelShown(PanelsType::ExitPanel));
    TapBackKey();
    EXPECT_TRUE(PanelShown(PanelsType::ExitPanel));
}

TEST_F(LevelSceneTest, TheMissionPanelShowsTheTargetsOfTheLevelAndHidesTheOtherKinds) {
    // Counts the entries without a target over all four levels. The check at the end makes sure
    // the hidden case really occurred, so the comparisons for it were not passed by for lack of an
    // example.
    int hidden = 0;
    for (const char* level : {"0", "3"}) {
        for (const char* group : {"0", "1"}) {
            // Group and level are read from the store when the scene loads, so both must be set
            // before LoadScene.
            LocalDB::GroupNo(group);
            LocalDB::LevelNo(level);
            h.engine().LoadScene("Main");
            h.Seconds(0.2);
            const PanelLevelInfo& mission = *display().panelLevelInfo->GetComponent<PanelLevelInfo>();
            const LevelDefinder& definition = SenceManager::Instance->CurrentLevelStruct->thisLevel;
            EXPECT_EQ(mission.LevelNumber->text, std::string("Mission ") + std::to_string(std::stoi(level) + 1) + "/15:");
            EXPECT_EQ(mission.time->text, PanelLevelInfo::FormatTimeLimit(definition.time));
            // The position in AllBirdTarget is the numeric value of the bird's type, so the order
            // of the entries has to match that enumeration.
            for (size_t kind = 0; kind < mission.AllBirdTarget.size(); ++kind) {
                const BirdClass* target = nullptr;
                for (const BirdClass& bird : definition.targetBirds) {
                    // If a level listed a kind twice, the first entry would be the one expected on
                    // the panel.
                    if (static_cast<size_t>(bird.BirdType) == kind && !target) target = &bird;
                }
                engine::GameObject& entry = *mission.AllBirdTarget[kind];
                // The children are found by position: child 0 holds the count and child 2 the mark
                // for a kind without a target. Reordering an entry's children breaks these
                // lookups. activeSelf reads the mark's own flag, which still holds when the entry
                // around it is hidden.
                const engine::Text& count = *entry.transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
                const engine::GameObject& mark = entry.transform().GetChild(2)->gameObject();
                EXPECT_EQ(entry.activeSelf(), target != nullptr) << group << ":" << level << " kind " << kind;
                EXPECT_EQ(mark.activeSelf(), target == nullptr) << kind;
                EXPECT_EQ(count.text, target ? std::to_string(target->Count) : "") << kind;
                hidden += target ? 0 : 1;
            }
        }
    }
    EXPECT_GT(hidden, 0);
}

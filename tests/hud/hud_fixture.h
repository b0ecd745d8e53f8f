// The real level scene for the in-game display's rules: the game's content and scene builders
// on a fresh store, started from the menu as a player's first run starts, then level 0 of
// group 0. Helpers press elements and keys as a player does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/finish_panel.h"
#include "hud/ui_manager.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/keyboard.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "scenes/game_content.h"
#include "scenes/scene_parts.h"
#include "state/local_db.h"
#include "support/engine_fixture.h"
#include "support/offline_server.h"
#include "support/temp_store.h"

namespace hud_tests {

struct LevelSceneTest : ::testing::Test {
    testing_support::TempStore store;
    testing_support::EngineHarness h;
    std::unique_ptr<GameContent> content;

    void SetUp() override {
        content = std::make_unique<GameContent>(testing_support::OfflineContent());
        RegisterGameScenes(*content);
        // The menu's first frame writes the first-run defaults.
        h.engine().LoadScene("Menu new");
        h.Frame();
    }

    // Opens level 0 of group 0 as the level panel does, and lets the mission panel pause it.
    void StartLevel() {
        LocalDB::GroupNo("0");
        LocalDB::LevelNo("0");
        LocalDB::GamePlayLoaded(1);
        h.engine().LoadScene("Main");
        h.Seconds(0.2);
    }

    // Presses the mission panel's start button, as the player does.
    void PressStart() {
        engine::GameObject* start = engine::GameObject::Find("StartButton");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(engine::EventSystem::Current().Click(*start));
        h.Frame();
    }

    void TapBackKey() {
        engine::Keyboard::Tap(engine::KeyCode::Escape);
        h.Frame();
    }

    // Steps until the next frame is one in which the display refreshes.
    void StepUntilRefreshIsDue() {
        const UIManager& display = *UIManager::Instance;
        while (engine::Time::time() + testing_support::EngineHarness::kFrame <= display.delay + UIManager::kRefreshInterval) {
            h.Frame();
        }
    }

    static bool PanelShown(PanelsType kind) {
        const PanelID* panel = panelNavigator::Instance->ReturnThisPanel(kind);
        return panel && panel->gameObject().activeInHierarchy();
    }

    static UIManager& display() { return *UIManager::Instance; }
    static FinishPanel& result() { return *UIManager::Instance->finishPanel; }
};

}  // namespace hud_tests

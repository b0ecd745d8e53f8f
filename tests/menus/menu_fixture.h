// The menu scene as the game builds it (first-run initialisation, canvas, panels, navigator,
// messages, sound) on a fresh store, with the authored content, and the means to press its
// elements and the back key as a player does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/input/keyboard.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/event_system.h"
#include "weapons/first_run.h"
#include "scenes/game_content.h"
#include "scenes/scene_parts.h"
#include "menus/ui_common.h"
#include "state/local_db.h"
#include "support/engine_fixture.h"
#include "support/offline_server.h"
#include "support/temp_store.h"

namespace menu_tests {

// The authored content, loaded once for all tests, its game server out of reach.
inline const GameContent& Content() {
    static const GameContent content = testing_support::OfflineContent();
    return content;
}

class MenuTest : public ::testing::Test {
protected:
    // A returning player who is signed in: the menu opens on its start page.
    void SignedIn() {
        engine::PlayerPrefs::SetInt("AppInit", 1);
        LocalDB::IsLogin("1");
        LocalDB::GamePlayLoaded(0);
        LocalDB::GameSoundState(1);
    }

    // Builds "Menu new" from the menu's own builders and starts it.
    void OpenMenu() {
        h.engine().RegisterScene("Menu new", [this](engine::Scene& scene) {
            ctx = std::make_unique<SceneContext>(SceneContext{scene, Content()});
            BuildInitializer(*ctx);
            BuildMenuUi(*ctx);
        });
        h.engine().LoadScene("Menu new");
    }

    engine::GameObject& Panel(PanelsType kind) {
        engine::GameObject* panel = FindPanelObject(*ctx, kind);
        if (!panel) throw std::runtime_error("no panel " + std::string(Name(kind)));
        return *panel;
    }
    bool Shown(PanelsType kind) { return Panel(kind).activeSelf(); }
    // An element under a panel (or the canvas), by its path of names.
    engine::GameObject& Element(engine::GameObject& root, const char* path) {
        engine::Transform* found = root.transform().Find(path);
        if (!found) throw std::runtime_error(std::string("no element ") + path);
        return found->gameObject();
    }

    // A tap on the element through the event system, delivered in the next frame.
    void Press(engine::GameObject& element) {
        ASSERT_TRUE(engine::EventSystem::Current().Click(element)) << element.name() << " cannot be reached";
        h.Frame();
    }
    void PressBack() {
        engine::Keyboard::Tap(engine::KeyCode::Escape);
        h.Frame();
    }
    panelNavigator& navigator() { return *panelNavigator::Instance; }

    testing_support::TempStore store;
    testing_support::EngineHarness h;
    std::unique_ptr<SceneContext> ctx;
};

}  // namespace menu_tests

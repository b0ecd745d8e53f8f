// The menu scene as the game builds it (first run, run-long components, panels, messages, the
// exchange routine and its endpoint table, the start-up checks) on a fresh store, talking to a
// local test server. Tests that want no start-up checks build the scene without them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "local_server.h"
#include "menus/error_panel.h"
#include "menus/main_loading.h"
#include "menus/panel_navigator.h"
#include "menus/ui_common.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/store/player_prefs.h"
#include "scenes/game_content.h"
#include "scenes/scene_parts.h"
#include "server/config.h"
#include "server/level_scores.h"
#include "server/server_communications.h"
#include "server/url_bank.h"
#include "state/local_db.h"
#include "support/engine_fixture.h"
#include "support/offline_server.h"
#include "support/temp_store.h"
#include "weapons/first_run.h"

namespace server_tests {

// The authored content, loaded once; until a test names its own server, its game server is out
// of reach.
inline const GameContent& Content() {
    static const GameContent content = testing_support::OfflineContent();
    return content;
}

// A component that starts exchanges as a caller does, and keeps what its callback received.
class Caller : public engine::Component {
public:
    bool called = false;
    std::optional<std::string> result;

    engine::RoutineHandle Send(engine::HttpForm form, bool loading, Urls url, std::string method = "POST") {
        return StartCoroutine(ServerCommunications::Instanse->OveralCorountine(
            std::move(form),
            [this](std::optional<std::string> text) {
                called = true;
                result = std::move(text);
            },
            loading, std::move(method), url));
    }
};

class ServerTest : public ::testing::Test {
protected:
    // The game's content pointed at `origin` + "/api".
    void UseServer(const std::string& origin) {
        content = Content();
        UseServerAddress(content, origin + "/api");
    }

    // A player signed in with an identity the server issued (after the menu's first-run
    // defaults, before its first frame).
    void SignedIn() {
        LocalDB::IsLogin("1");
        LocalDB::Uuid("uuid-1");
        LocalDB::ApiToken("token-1");
    }

    // Builds and starts "Menu new"; with `checks` false the start-up checks are left out.
    void OpenMenu(bool checks = true) {
        h.engine().RegisterScene("Menu new", [this, checks](engine::Scene& scene) {
            ctx = std::make_unique<SceneContext>(SceneContext{scene, content});
            BuildInitializer(*ctx);
            BuildMenuStartup(*ctx);
            BuildMenuUi(*ctx);
            if (checks) {
                BuildMenuServer(*ctx);
            } else {
                engine::GameObject& object = scene.CreateObject("ServerCommunications");
                object.AddComponent<ServerCommunications>();
                UrlBank& bank = object.AddComponent<UrlBank>();
                bank.baseUrl = content.endpoints.baseUrl;
                bank.AllUrls = content.endpoints.AllUrls;
                bank.webSite = content.panels.webSite;
            }
            caller = &scene.CreateObject("Caller").AddComponent<Caller>();
        });
        h.engine().LoadScene("Menu new");
    }

    // A new engine on the same store: the next start of the game.
    void Restart() {
        ctx.reset();
        h.~EngineHarness();
        new (&h) testing_support::EngineHarness();
    }

    // Steps frames until the condition holds or `seconds` of wall-clock time have passed (a
    // limit that only ends a stuck run, however busy the machine is).
    template <class Condition>
    bool FramesUntil(Condition condition, double seconds = 60.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            h.engine().System<engine::HttpClient>().WaitForActivity(5);
            h.Frame();
        }
        return true;
    }
    bool ExchangesFinish(double seconds = 60.0) {
        return FramesUntil([] { return ServerCommunications::ExchangesInFlight() == 0; }, seconds);
    }

    std::vector<std::string> Shown() {
        if (!ErrorPanel::Instance || !ErrorPanel::Instance->IsErrorPanelActive()) return {};
        return ErrorPanel::Instance->ShownLines();
    }
    void CloseMessages() {
        if (ErrorPanel::Instance) ErrorPanel::Instance->CloseErrorPanel();
        h.Frame();
    }
    bool PanelShown(PanelsType kind) {
        engine::GameObject* panel = FindPanelObject(*ctx, kind);
        return panel && panel->activeSelf();
    }

    testing_support::TempStore store;
    testing_support::EngineHarness h;
    GameContent content = Content();
    std::unique_ptr<SceneContext> ctx;
    Caller* caller = nullptr;
};

}  // namespace server_tests

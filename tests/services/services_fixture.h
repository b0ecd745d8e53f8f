// "Menu new" as the game builds it, talking to a real game server on a free port of 127.0.0.1
// (or to a port where nothing listens, for a server that is away), on a fresh store.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "menus/menu_fixture.h"
#include "platform/sdk/mobile_ads.h"
#include "scenes/game_content.h"
#include "server_fixture.h"

namespace services_tests {

// The server outlives the game (a base made first, gone last), so that the game's open
// connections are closed before the server stops.
class ServerHolder {
protected:
    std::unique_ptr<backend_test::RunningServer> server;
    int awayPort = backend_test::FreePort();
};

class ServicesTest : public ServerHolder, public menu_tests::MenuTest {
protected:
    // Starts the game server (on `port` when given, else a free one).
    void StartServer(int port = 0) {
        server = std::make_unique<backend_test::RunningServer>([port](backend::Settings& s) {
            if (port != 0) s.port = port;
        });
    }
    void StopServer() { server.reset(); }
    int port() const { return server ? server->port() : awayPort; }

    // The player signs in as a guest of the server (after the first run's defaults): the store
    // holds the identity it issued.
    backend_test::RunningServer::Player SignInOnServer() {
        backend_test::RunningServer::Player player = server->Guest("device-ads-1");
        LocalDB::Uuid(player.uuid);
        LocalDB::ApiToken(player.token);
        LocalDB::Username(player.username);
        LocalDB::IsLogin("1");
        return player;
    }
    // The coins the server holds for the player; -1 when it holds no progress.
    long long ServerCoins(const backend_test::RunningServer::Player& player) {
        backend_test::Answer answer = server->Post("levelScores", {{"uuid", player.uuid}, {"api_token", player.token}});
        if (answer.json.is_discarded() || !answer.json.value("status", false)) return -1;
        return answer.json["playerCoin"].get<long long>();
    }

    // The whole menu on a first start, its services pointed at this test's server.
    void OpenGameMenu() {
        content = std::make_unique<GameContent>(menu_tests::Content());
        UseServerAddress(*content, "http://127.0.0.1:" + std::to_string(port()) + "/api");
        // A first start: the first run writes its documents.
        RegisterGameScenes(*content);
        h.engine().LoadScene("Menu new");
        h.Frame();
    }

    // Steps frames (with a little real time for the network) until the condition holds; the
    // limit only ends a stuck run, however busy the machine is.
    bool Until(const std::function<bool()>& done, double seconds = 60.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            h.Frame();
        }
        return true;
    }

    engine::sdk::MobileAds& ads() { return engine::sdk::MobileAds::Current(); }

    std::unique_ptr<GameContent> content;
};

}  // namespace services_tests

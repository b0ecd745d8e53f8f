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

class ServicesTest : public menu_tests::MenuTest {
protected:
    // Starts the game server (on `port` when given, else a free one).
    void StartServer(int port = 0) {
        server = std::make_unique<backend_test::RunningServer>([port](backend::Settings& s) {
            if (port != 0) s.port = port;
        });
    }
    void StopServer() { server.reset(); }
    int port() const { return server ? server->port() : awayPort; }

    // The whole menu for a signed-in player, its services pointed at this test's server.
    void OpenGameMenu() {
        content = std::make_unique<GameContent>(menu_tests::Content());
        content->services.baseUrl = "http://127.0.0.1:" + std::to_string(port()) + "/api";
        SignedIn();
        RegisterGameScenes(*content);
        h.engine().LoadScene("Menu new");
        h.Frame();
    }

    // Steps frames (with a little real time for the network) until the condition holds.
    bool Until(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            h.Frame();
        }
        return true;
    }

    engine::sdk::MobileAds& ads() { return engine::sdk::MobileAds::Current(); }

    std::unique_ptr<backend_test::RunningServer> server;
    int awayPort = backend_test::FreePort();
    std::unique_ptr<GameContent> content;
};

}  // namespace services_tests

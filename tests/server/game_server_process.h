// The real game server, featherfall-server, as a child process on a free port of 127.0.0.1 with
// its data in a temporary folder; stopped (SIGTERM) and its folder removed with the object.
#pragma once

#include <string>

#include "support/game_server_launcher.h"

namespace server_tests {

class GameServerProcess {
public:
    // Throws when the server does not start, with what it printed.
    GameServerProcess();

    // "http://127.0.0.1:<port>", as the server printed it once it accepted connections.
    const std::string& origin() const { return launcher_.origin(); }
    std::string api() const { return launcher_.api(); }

private:
    testing_support::GameServerLauncher launcher_;
};

}  // namespace server_tests

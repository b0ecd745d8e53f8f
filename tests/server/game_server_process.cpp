// Starting the game server for a test.
#include "game_server_process.h"

#include <stdexcept>

namespace server_tests {

GameServerProcess::GameServerProcess() {
    std::string error;
    const testing_support::GameServerSettings settings{
        .program = FF_SERVER_BINARY,
        .extraArgs = {"--content-dir", FF_CONTENT_DIR, "--no-access-log", "--workers", "4"},
    };
    // Throwing from the constructor fails the test at once with the launcher's reason; launcher_,
    // already built by then, is still destroyed.
    if (!launcher_.Start(settings, &error)) throw std::runtime_error("the game server did not start: " + error);
}

}  // namespace server_tests

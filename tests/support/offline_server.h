// The game server address for tests that start no server of their own. The content names the
// address a player's local server listens on (127.0.0.1:8080); a server someone runs there
// beside the tests (`make play`) must not answer them, prompt them to update or slow them down.
// Such tests point the game at a port of this test process instead, which refuses every
// connection: a socket bound to it that never listens, held for the whole process, so no other
// program can take the port meanwhile.
#pragma once

#include <string>

struct GameContent;

namespace testing_support {

// The refusing port of 127.0.0.1 (the same for the whole test process, its forks included).
int RefusingPort();
// The game server address on that port, in the form --server takes ("http://127.0.0.1:<port>/api").
std::string OfflineServerUrl();
// The authored content, with its game server moved to OfflineServerUrl(). Throws when the
// content cannot be loaded.
GameContent OfflineContent();

}  // namespace testing_support

// The game server as an operator runs it: the featherfall-server executable built beside the
// game, started by a test on a free port of 127.0.0.1 with a data folder (store and maildir) of
// its own, and stopped with the test.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/game_server_launcher.h"

namespace account_tests {

class GameServerProcess {
public:
    // Starts the server and waits for its start line; false with the reason in *error.
    bool Start(std::string* error);
    // "http://127.0.0.1:<port>"
    std::string origin() const;

    // Every mail the server has written to its maildir, oldest first, as whole texts.
    std::vector<std::string> Mails() const;
    // GETs a full address of this server (a link of a mail); the answer's status, 0 for none.
    int Follow(const std::string& url) const;

    struct Reply {
        long status = 0;  // 0 when no answer came
        std::string body;
    };
    // POSTs a URL-encoded form to an endpoint of the endpoint table, by its path ("register").
    Reply Post(const std::string& endpoint, const std::vector<std::pair<std::string, std::string>>& form) const;

private:
    testing_support::GameServerLauncher launcher_;
};

// The link in a mail text that starts with the prefix, up to the end of its line; empty when
// there is none.
std::string LinkIn(const std::string& mail, const std::string& prefix);

}  // namespace account_tests

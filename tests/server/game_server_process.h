// The real game server, featherfall-server, as a child process on a free port of 127.0.0.1 with
// its data in a temporary folder; stopped (SIGTERM) and its folder removed with the object.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace server_tests {

class GameServerProcess {
public:
    GameServerProcess();
    ~GameServerProcess();
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    // "http://127.0.0.1:<port>", as the server printed it once it accepted connections.
    const std::string& origin() const { return origin_; }
    std::string api() const { return origin_ + "/api"; }

private:
    pid_t pid_ = -1;
    std::filesystem::path folder_;
    std::string origin_;
};

}  // namespace server_tests

// The game server as an operator runs it: the featherfall-server executable, started by a test on
// a port of 127.0.0.1 with a temporary folder of its own (its data folder, its settings file and
// what it prints), and stopped (SIGTERM) with the object, the folder removed.
//
//     testing_support::GameServerLauncher server;
//     std::string error;
//     ASSERT_TRUE(server.Start({.program = FF_SERVER_BINARY}, &error)) << error;
//     Post(server.api() + "/checkVersion", ...);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GameServerSettings {
    std::string program;  // the featherfall-server executable
    // When not empty: written to server.json in the folder and passed with --config.
    std::string configJson;
    // Links the server writes (in mails) point at its own address: the port is chosen before the
    // start, so that --public-url can name it. Otherwise the server takes a free port itself.
    bool publicUrlIsOwnAddress = false;
    // Further arguments, after the data folder, address and port ("--content-dir", ...).
    std::vector<std::string> extraArgs;
    // How long the server may take to print its start line.
    std::chrono::milliseconds startLimit{20000};
};

class GameServerLauncher {
public:
    GameServerLauncher() = default;
    ~GameServerLauncher();
    GameServerLauncher(const GameServerLauncher&) = delete;
    GameServerLauncher& operator=(const GameServerLauncher&) = delete;

    // Starts the server and waits for its start line; false with the reason (and what the server
    // printed) in *error. At most one start per object.
    bool Start(const GameServerSettings& settings, std::string* error);
    // Sends SIGTERM and waits; the exit code (128 + signal when killed), -1 when never started.
    int Stop();

    // "http://127.0.0.1:<port>", as the start line names it.
    const std::string& origin() const { return origin_; }
    std::string api() const { return origin_ + "/api"; }
    int port() const { return port_; }
    // The server's --data-dir (its store; mail/new holds the mails it sent).
    std::filesystem::path dataDir() const { return folder_ / "data"; }
    // Everything it printed so far, standard output and error together.
    std::string Output() const;

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string origin_;
};

// A port of 127.0.0.1 that was free a moment ago; 0 when none could be had.
int FreeLoopbackPort();

}  // namespace testing_support

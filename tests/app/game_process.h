// The game started beside the test, so the test can act on its window (the player's mouse and
// keys through xdotool) when the game has reached a state, not after a guessed time: what the
// game prints is read while it runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace app_tests {

// Longest any wait of a window test for the game lasts: only a stuck run reaches it, however
// busy the machine is.
constexpr std::chrono::seconds kStuckRun{120};

class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();  // a game still running is killed
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the game binary with the arguments, pointed at the test's refusing port unless they
    // name a server (as testing_support::RunGame does); false when it cannot be started.
    bool Start(std::vector<std::string> args);
    // Waits until the game has printed the text (standard output or error) or has ended; whether
    // the text came.
    bool WaitForOutput(const std::string& text, std::chrono::seconds limit = kStuckRun);
    // Whether it is still running.
    bool Running();
    // Asks the game to end as a player closing its window does (it takes its screenshot of the
    // moment, as a run ended early does).
    void Quit();
    // Waits for the end of the run (killing it after the limit) and returns what it printed.
    testing_support::GameRun Finish(std::chrono::seconds limit = kStuckRun);
    // What it has printed so far, for a failure's message.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;  // once it has ended
    std::filesystem::path folder_;
};

}  // namespace app_tests

// Spawning the game with its output in files that are read while it runs.
#include "game_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <utility>

#include "support/temp_store.h"

namespace app_tests {
namespace {

using Clock = std::chrono::steady_clock;

// A run ended by a signal gets 128 plus its number, as shells report it: SIGKILL, 9, becomes 137.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

// A positive pid_ means a child not yet waited for. It is killed and reaped before the folder
// goes, so it cannot still be writing there.
GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool GameProcess::Start(std::vector<std::string> args) {
    folder_ = testing_support::MakeTempFolder();
    pid_ = testing_support::SpawnWithOutputFiles(FF_GAME_BINARY, testing_support::WithOfflineServer(std::move(args)), folder_);
    return pid_ > 0;
}

std::string GameProcess::Output() const {
    return testing_support::ReadWholeFile(folder_ / "out") + testing_support::ReadWholeFile(folder_ / "err");
}

// Looks at the output before the process state, so text already printed counts even when the game
// has ended.
bool GameProcess::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        if (Output().find(text) != std::string::npos) return true;
        int status = 0;
        // Ended without it: nothing more will come (the files are read once more first).
        if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) == pid_) {
            if (pid_ > 0) {
                // Once reaped, the number may be given to another process, so it is dropped here
                // and no later kill or wait can use it.
                pid_ = -1;
                exitCode_ = ExitCodeOf(status);
            }
            return Output().find(text) != std::string::npos;
        }
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool GameProcess::Running() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitCode_ = ExitCodeOf(status);
    }
    return pid_ > 0;
}

void GameProcess::Quit() {
    // The check reaps a game that has already ended, so the signal goes only to a child still
    // held.
    if (Running()) kill(pid_, SIGTERM);
}

// If Running() or WaitForOutput() has already reaped the game, the loop is skipped and the exit
// code they stored is returned.
testing_support::GameRun GameProcess::Finish(std::chrono::seconds limit) {
    testing_support::GameRun run;
    const auto end = Clock::now() + limit;
    while (pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitCode_ = ExitCodeOf(status);
        } else if (Clock::now() >= end) {
            kill(pid_, SIGKILL);
            // This wait may block, since SIGKILL cannot be caught or ignored.
            waitpid(pid_, &status, 0);
            pid_ = -1;
            exitCode_ = ExitCodeOf(status);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    run.exitCode = exitCode_;
    run.out = testing_support::ReadWholeFile(folder_ / "out");
    run.err = testing_support::ReadWholeFile(folder_ / "err");
    return run;
}

}  // namespace app_tests

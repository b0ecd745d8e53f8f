// Spawning the game with its output in files that are read while it runs.
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "support/offline_server.h"
#include "support/temp_store.h"

extern char** environ;

namespace app_tests {
namespace {

using Clock = std::chrono::steady_clock;

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

GameProcess::~GameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool GameProcess::Start(std::vector<std::string> args) {
    if (std::find(args.begin(), args.end(), "--server") == args.end()) {
        args.insert(args.begin(), {"--server", testing_support::OfflineServerUrl()});
    }
    args.insert(args.begin(), FF_GAME_BINARY);
    folder_ = testing_support::MakeTempFolder();
    const std::string out = (folder_ / "out").string();
    const std::string err = (folder_ / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const bool started = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) pid_ = -1;
    return started;
}

std::string GameProcess::Output() const {
    return testing_support::ReadWholeFile(folder_ / "out") + testing_support::ReadWholeFile(folder_ / "err");
}

bool GameProcess::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        if (Output().find(text) != std::string::npos) return true;
        int status = 0;
        // Ended without it: nothing more will come (the files are read once more first).
        if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) == pid_) {
            if (pid_ > 0) {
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
    if (Running()) kill(pid_, SIGTERM);
}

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

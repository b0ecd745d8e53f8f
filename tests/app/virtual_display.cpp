// Starting and stopping Xvfb.
#include "virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

// Runs an Xvfb server as a child process for as long as a VirtualDisplay lives. Start picks a
// display number that looks free, spawns the server and polls until its socket file appears,
// moving on to another number if the server exits first. The child's id in pid_ links Start to the
// destructor, which stops whatever process is still recorded there.
extern char** environ;

namespace app_tests {
namespace {

bool DisplayInUse(int number) {
    const std::string n = std::to_string(number);
    return std::filesystem::exists("/tmp/.X11-unix/X" + n) || std::filesystem::exists("/tmp/.X" + n + "-lock");
}

std::string FindXvfb() {
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return {};
}

}  // namespace

// A pid_ of -1 means there is no child to stop. Waiting after SIGTERM reaps the server, so no
// zombie stays behind.
VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool VirtualDisplay::Start(int width, int height, std::string* error) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        *error = "Xvfb is not installed (scripts/deps installs it)";
        return false;
    }
    // A number of our own, away from the usual ones; if another run takes it first, the next.
    const int first = static_cast<int>(getpid() % 400);
    for (int attempt = 0; attempt < 400; ++attempt) {
        // Numbers run from 140 to 539 and wrap: process id 1234 starts at 174, and attempt 366
        // comes round to 140.
        const int number = 140 + (first + attempt) % 400;
        if (DisplayInUse(number)) continue;
        name_ = ":" + std::to_string(number);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> args{xvfb, name_, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> raw;
        // These pointers refer to the strings inside args, so args must stay alive and unchanged
        // until the spawn.
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = -1;
            *error = "cannot start Xvfb";
            return false;
        }
        // Ready once its socket exists (a minute only passes for a stuck start).
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        bool ended = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended && std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(socket)) return true;
            int status = 0;
            // With WNOHANG this gives 0 while the server runs and its id once it has exited, which
            // also reaps it.
            ended = waitpid(pid_, &status, WNOHANG) == pid_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // On a timeout pid_ is kept, so the destructor still stops the stuck server.
        if (!ended) break;
        // Already reaped, so the id must not be signalled later.
        pid_ = -1;
    }
    *error = "Xvfb did not come up";
    return false;
}

bool VirtualDisplay::StartForGame(int width, int height, std::string* error) {
    if (!Start(width, height, error)) return false;
    // Start must come first, as it sets name_. Processes that inherit this environment afterwards
    // see the three values.
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

}  // namespace app_tests

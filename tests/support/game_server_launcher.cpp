// Starting, watching and stopping featherfall-server for a test.
#include "support/game_server_launcher.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/run_game.h"
#include "support/temp_store.h"

// Runs the server as a child process whose output goes to a file in a temporary folder, and learns
// its address by polling that file for the start line. A non-empty folder_ marks the object as
// used, even after a failed start. A pid_ above zero means a child still to be waited for; it goes
// back to -1 once the child has been waited for or could not be started. The destructor stops the
// server before removing the folder it writes into.
extern char** environ;

namespace testing_support {
namespace {

constexpr const char* kStartLine = "listening on http://127.0.0.1:";

}  // namespace

int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    // Zeroed, so the port is 0 and bind lets the system choose a free one; getsockname then tells
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

GameServerLauncher::~GameServerLauncher() {
    Stop();
    if (!folder_.empty()) {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

int GameServerLauncher::Stop() {
    // Also keeps kill from being called with -1, which would signal every process the user may
    // signal.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A server ended by SIGTERM itself, signal 15, gives 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string GameServerLauncher::Output() const {
    return folder_.empty() ? std::string() : ReadWholeFile(folder_ / "output.txt");
}

bool GameServerLauncher::Start(const GameServerSettings& settings, std::string* error) {
    if (!folder_.empty()) {
        *error = "this server was started before";
        return false;
    }
    folder_ = MakeTempFolder();
    int port = 0;
    // Without this the port stays 0 and the server picks one. With it the same number goes into
    // --port and --public-url.
    if (settings.publicUrlIsOwnAddress) {
        port = FreeLoopbackPort();
        if (port == 0) {
            *error = "no free port on 127.0.0.1";
            return false;
        }
    }
    std::vector<std::string> args{settings.program, "--data-dir", dataDir().string(), "--bind", "127.0.0.1",
                                  "--port", std::to_string(port)};
    if (settings.publicUrlIsOwnAddress) {
        args.insert(args.end(), {"--public-url", "http://127.0.0.1:" + std::to_string(port)});
    }
    if (!settings.configJson.empty()) {
        const std::filesystem::path config = folder_ / "server.json";
        // The temporary stream closes at the end of this statement, so the settings are on disk
        // before the server starts.
        std::ofstream(config) << settings.configJson;
        args.insert(args.end(), {"--config", config.string()});
    }
    args.insert(args.end(), settings.extraArgs.begin(), settings.extraArgs.end());

    std::vector<char*> raw;
    // These pointers lead into the strings of args, which must not change until the spawn; the
    // list ends with a null pointer, as posix_spawn requires.
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const std::string output = (folder_ / "output.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open: standard error then shares standard output's file position, and
    // neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn does not search PATH, so the program has to be given as a path.
    const int spawned = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        *error = "cannot start " + settings.program;
        return false;
    }

    const auto until = std::chrono::steady_clock::now() + settings.startLimit;
    while (std::chrono::steady_clock::now() < until) {
        const std::string printed = Output();
        const size_t at = printed.find(kStartLine);
        if (at != std::string::npos && printed.find('\n', at) != std::string::npos) {
            const size_t from = at + std::string("listening on ").size();
            origin_ = printed.substr(from, printed.find_first_of(" \n", from) - from);
            port_ = std::stoi(origin_.substr(std::string("http://127.0.0.1:").size()));
            return true;
        }
        int status = 0;
        // WNOHANG returns 0 while the server runs. Once it returns the pid the child is reaped, so
        // pid_ is cleared to keep Stop from waiting again.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            *error = "the server stopped: " + Output();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *error = "the server did not start: " + Output();
    // A server that missed the limit is still running and is stopped here, after its output went
    // into the message.
    Stop();
    return false;
}

}  // namespace testing_support

// Starting and stopping the game server for a test.
#include "game_server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "support/temp_store.h"

namespace server_tests {

GameServerProcess::GameServerProcess() : folder_(testing_support::MakeTempFolder()) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("no pipe");
    const std::string data = (folder_ / "data").string();
    std::vector<std::string> args = {FF_SERVER_BINARY, "--data-dir", data, "--bind", "127.0.0.1", "--port", "0",
                                     "--content-dir", FF_CONTENT_DIR, "--no-access-log", "--workers", "4"};
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The first line says where it listens, once it accepts connections.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const size_t at = line.find("http://127.0.0.1:");
    if (at == std::string::npos) throw std::runtime_error("the game server did not start: " + line);
    origin_ = line.substr(at, line.find_first_of(" )", at) - at);
}

GameServerProcess::~GameServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace server_tests

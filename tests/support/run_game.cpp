// Spawns the game with posix_spawn and collects its output through temporary files.
#include "support/run_game.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/offline_server.h"
#include "support/temp_store.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so the child gets this
// process's environment.
extern char** environ;

namespace testing_support {
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drops all trailing newlines first, so "a\nb\n\n" gives "b". Text without any other newline comes
// back whole, and empty output gives an empty string.
std::string GameRun::LastLine() const {
    std::string trimmed = out;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const size_t newline = trimmed.rfind('\n');
    return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

std::vector<std::string> WithOfflineServer(std::vector<std::string> args) {
    // Only an argument that is exactly --server counts as naming one. The added pair goes in
    // front, leaving the caller's arguments in their order.
    if (std::find(args.begin(), args.end(), "--server") == args.end()) {
        args.insert(args.begin(), {"--server", OfflineServerUrl()});
    }
    return args;
}

GameRun RunGame(const std::vector<std::string>& args) { return RunProgram(FF_GAME_BINARY, WithOfflineServer(args)); }

pid_t SpawnWithOutputFiles(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& folder) {
    const std::string outPath = (folder / "out").string();
    const std::string errPath = (folder / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens both files itself before the program starts; truncating drops what an
    // earlier run left in the same folder.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers lead into the strings of argv, so argv must not change or go away before the
    // spawn. The array must end with a null pointer.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns an error number and may leave pid unspecified on failure, hence the
    // reset to -1.
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the program ends. Because output goes to files and not pipes, a child that prints a
// lot cannot stall on a full pipe. If the spawn fails, exitCode keeps its -1.
GameRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    const std::filesystem::path folder = MakeTempFolder();
    GameRun run;
    if (const pid_t pid = SpawnWithOutputFiles(program, args, folder); pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A normal exit gives its own code; death by a signal gives 128 plus the signal, as shells
        // do, so signal 9 becomes 137.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    run.out = ReadWholeFile(folder / "out");
    run.err = ReadWholeFile(folder / "err");
    std::filesystem::remove_all(folder);
    return run;
}

}  // namespace testing_support

// Runs the featherfall executable as a player would, capturing what it prints.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    // The last line of standard output (the headless summary).
    std::string LastLine() const;
};

// Runs the game binary with the arguments (no shell involved). Unless the arguments name a game
// server (--server), the game is pointed at this process's refusing port (offline_server.h), so
// no run depends on what listens at the content's address.
GameRun RunGame(const std::vector<std::string>& args);
// Runs another program the same way (the program is a path; no search of PATH).
GameRun RunProgram(const std::string& program, const std::vector<std::string>& args);

// The arguments pointed at this process's refusing port, unless they name a server already.
std::vector<std::string> WithOfflineServer(std::vector<std::string> args);
// Starts the program (a path; no search of PATH, no shell) with its standard output and error
// written to the files "out" and "err" of the folder; the child's id, or -1 when it cannot start.
pid_t SpawnWithOutputFiles(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& folder);

// A file as it is now (a log a running program writes to); empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace testing_support

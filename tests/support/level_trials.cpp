// Level trials in child processes, their results sent back through a pipe each.
#include "support/level_trials.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "support/offline_server.h"
#include "support/temp_store.h"

namespace testing_support {
namespace {

// Plays each trial in a forked process, several at a time, so that a crash costs one result and
// not the whole run. PlayLevelTrials starts children through Spawn, waits for whichever ends first
// and stores what Collect reads under the child's index, so results keep the order of the trials.
// Encode and Decode are the two ends of the text sent through the pipe and must change together.
// All trials get the same seed, but each has a folder of its own.
struct Child {
    pid_t pid = -1;
    int pipe = -1;
    size_t index = 0;
};

std::string Encode(const LevelTrialResult& r) {
    std::ostringstream out;
    out << r.finished << ' ' << r.won << ' ' << r.stoppedEarly;
    for (int v : r.targets) out << ' ' << v;
    for (int v : r.killed) out << ' ' << v;
    // The error goes last because it may contain spaces; the values before it are single words.
    out << ' ' << r.error;
    return out.str();
}

LevelTrialResult Decode(const std::string& text) {
    LevelTrialResult r;
    std::istringstream in(text);
    // A child that wrote nothing leaves the text empty, so the first read fails and the result
    // says so.
    if (!(in >> r.finished >> r.won >> r.stoppedEarly)) {
        r.error = "the trial's process ended without a result";
        return r;
    }
    for (int& v : r.targets) in >> v;
    for (int& v : r.killed) in >> v;
    // Skips the separating space and takes the rest of the line; without an error text r.error
    // stays empty.
    std::getline(in >> std::ws, r.error);
    return r;
}

Child Spawn(const LevelTrial& trial, size_t index, unsigned long long seed, const std::filesystem::path& folder) {
    int fds[2];
    // The default pid of -1 tells the caller that no process was started.
    if (::pipe(fds) != 0) return Child{};
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        engine::Debug::SetQuiet(true);
        const std::string text = Encode(PlayLevelTrial(trial, folder / std::to_string(index), seed));
        size_t written = 0;
        while (written < text.size()) {
            // write may accept only part of the text, so the loop goes on from the first byte not
            // yet sent.
            const ssize_t n = ::write(fds[1], text.data() + written, text.size() - written);
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return Child{};
    }
    // Only the read end is kept. The parent's write end is closed by now, or the read in Collect
    // would never see the end of the data.
    return Child{pid, fds[0], index};
}

// A child that has ended: its result is waiting whole in its pipe, far below the pipe's size.
LevelTrialResult Collect(const Child& child, int status) {
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(child.pipe, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(child.pipe);
    // Whatever a child wrote is dropped when it was killed by a signal or left with a code other
    // than 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        LevelTrialResult r;
        r.error = "the trial's process crashed";
        return r;
    }
    return Decode(text);
}

}  // namespace

std::vector<LevelTrial> EveryLevelWith(const std::vector<BotSkill>& skills) {
    std::vector<LevelTrial> trials;
    for (int group = 0; group < 4; ++group) {
        for (int level = 0; level < 15; ++level) {
            // Skills vary fastest: two skills give 4 * 15 * 2 = 120 trials, with both skills of a
            // level side by side.
            for (BotSkill skill : skills) trials.push_back(LevelTrial{LevelChoice{group, level}, skill});
        }
    }
    return trials;
}

std::vector<LevelTrialResult> PlayLevelTrials(const std::vector<LevelTrial>& trials, unsigned long long seed,
                                              int workers) {
    const std::filesystem::path folder = MakeTempFolder();
    std::vector<LevelTrialResult> results(trials.size());
    std::vector<Child> running;
    size_t next = 0;
    while (next < trials.size() || !running.empty()) {
        // At least one worker is allowed, since with 0 or less nothing would start and the outer
        // loop would never end.
        while (next < trials.size() && static_cast<int>(running.size()) < std::max(1, workers)) {
            LevelTrial trial = trials[next];
            // Filled in on a copy before the fork, so the caller's list stays as it was.
            if (trial.serverUrl.empty()) trial.serverUrl = OfflineServerUrl();
            Child child = Spawn(trial, next, seed, folder);
            if (child.pid < 0) {
                // A failed start is noted and not tried again; next still moves on below.
                results[next].error = "no process could be started for the trial";
            } else {
                running.push_back(child);
            }
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        // waitpid(-1) reports any child of this process, so the pid is looked up and one not
        // started here is passed over.
        const auto child = std::find_if(running.begin(), running.end(), [ended](const Child& c) { return c.pid == ended; });
        if (child == running.end()) {
            if (ended < 0) break;  // no children left to wait for
            continue;
        }
        // Stored before the erase, which makes the iterator invalid.
        results[child->index] = Collect(*child, status);
        running.erase(child);
    }
    std::error_code ignored;
    // A folder that cannot be removed does not spoil the results.
    std::filesystem::remove_all(folder, ignored);
    return results;
}

}  // namespace testing_support

// Playing the game in child processes, and checking the save they leave.
#include "save/save_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "game/game_session.h"
#include "game/mission_start.h"
#include "game/player_bot.h"
#include "level/game_state.h"
#include "menus/error_panel.h"
#include "save/budget_vfs.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/data/int_parse.h"
#include "state/gun_types.h"
#include "state/local_db.h"
#include "state/stored_document.h"
#include "weapons/gun_buttons.h"
#include "support/offline_server.h"

namespace save_tests {
namespace {

// Plays the game with PlayerBot in a forked child, so a crash or kill ends only that process, then
// judges the save left behind. PlayHere packs the outcome into the exit status and Decode unpacks
// it; counts too large for a status come back through a pipe. SaveProblems opens the folder
// afterwards and checks its documents against each other and against the coins earned. The folder
// helpers copy saves, either between runs or at a write point in the middle of one.
constexpr double kFrame = 1.0 / 60.0;
// Far beyond the longest level with every time award.
constexpr int kFrameLimit = 60 * 60 * 20;

// Recognises the notice by its wording, so a change to the message text has to be made here too,
// or runs will report that nothing was shown.
bool NoticeShown() {
    if (!ErrorPanel::Instance || !ErrorPanel::Instance->IsErrorPanelActive()) return false;
    for (const std::string& line : ErrorPanel::Instance->ShownLines()) {
        if (line.find("Your progress cannot be saved") != std::string::npos) return true;
    }
    return false;
}

// The body of the child: exit status bits 0-3 the result, bit 4 a failed write, bit 5 the notice.
int PlayHere(const std::filesystem::path& folder, const RunPlan& plan) {
    engine::LogCapture log;  // the game's log stays in the child
    SessionSettings settings;
    settings.dataDir = folder.string();
    // A fixed seed makes runs repeat: the crash test counts the write points in one run and kills
    // other runs at those numbers.
    settings.seed = 1;
    settings.store = plan.store;
    settings.serverUrl = testing_support::OfflineServerUrl();
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Start(settings, &error);
    if (!session) return static_cast<int>(RunResult::cannotStart);
    engine::Engine& engine = session->engine();
    PlayerBot::Attach(engine);
    bool shown = false;
    auto step = [&] {
        engine.Step(kFrame);
        // Once seen, the notice stays noted, even if the panel closes or its scene goes away
        // later.
        shown = shown || NoticeShown();
    };
    step();

    // Stays endless unless something below ends the run. The limit of 60 * 60 * 20 is 72,000
    // frames, or 20 minutes of game time at 60 frames per second.
    RunResult result = RunResult::endless;
    if (plan.menuOnly) {
        result = RunResult::notStarted;
    } else if (!session->EnterLevel(LevelChoice{plan.group, plan.level}, &error)) {
        result = RunResult::notStarted;
    } else {
        bool leaving = false;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            PressMissionStartIfShown();
            step();
            const GameState* state = GameState::Instance;
            // A result below zero means the level has not ended. From zero up it has, and 1 alone
            // counts as a win.
            if (state && state->result() >= 0) {
                result = state->result() == 1 ? RunResult::won : RunResult::lost;
                break;
            }
            // Remembered across frames, because GameState may be gone once the scene changes. The
            // run ends only when the active scene is no longer "Main", so that the extra frames
            // below run in the scene that follows.
            if (state && state->result() == GameState::kNotStarted) leaving = true;
            if (leaving && engine::SceneManager::ActiveSceneName() != "Main") {
                result = RunResult::notStarted;
                break;
            }
        }
    }
    // A few frames more: the message panel of the scene now shown tells what happened.
    for (int frame = 0; frame < 3; ++frame) step();
    // The shop is visited after a loss as well, but not after a run that never started. Refused
    // purchases are ignored here: SaveProblems works out from the save which ones were kept.
    if (plan.shop && (result == RunResult::won || result == RunResult::lost)) {
        LocalDB::TryBuyThisGun(gunType::colt);
        for (int purchase = 0; purchase < 2; ++purchase) LocalDB::TryBuyAmmo(gunType::colt, kRoundsPerPurchase);
        for (int frame = 0; frame < 3; ++frame) step();
    }
    // Read before Close(), so the flag covers what was logged during play and not what closing
    // adds.
    const bool failed = log.Contains("The store could not");
    session->Close();
    return static_cast<int>(result) | (failed ? 16 : 0) | (shown ? 32 : 0);
}

RunReport Decode(int status) {
    RunReport report;
    if (WIFSIGNALED(status)) {
        report.result = RunResult::killed;
        return report;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : static_cast<int>(RunResult::cannotStart);
    // The reverse of the packing in PlayHere: a status of 50 is 32 + 16 + 2, so result 2 with both
    // the failed write and the notice. Results must stay below 16 to fit the four bits.
    report.result = static_cast<RunResult>(code & 15);
    report.writeFailed = (code & 16) != 0;
    report.noticeShown = (code & 32) != 0;
    return report;
}

// The child starts with a copy of this process's memory. It therefore inherits a registered VFS
// and a write budget set beforehand, but what it counts never reaches the parent's variables. It
// leaves by _exit, which skips exit handlers and does not flush stdio buffers copied from the
// parent, so test output is not printed twice. The parent waits until the child has ended.
RunReport Fork(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return Decode(status);
}

}  // namespace

RunReport PlayInChild(const std::filesystem::path& folder, const RunPlan& plan) {
    return Fork([&] { return PlayHere(folder, plan); });
}

// The plan is taken by value because its beforeWrite hook is replaced by the counting one.
int CountWritePoints(const std::filesystem::path& folder, RunPlan plan) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    Fork([&] {
        // Shared, so that each copy of the hook made on the way into the store adds to the same
        // number.
        auto count = std::make_shared<int>(0);
        plan.store.beforeWrite = [count] { ++*count; };
        // Returns after the session is closed, so writes made while closing are counted as well.
        PlayHere(folder, plan);
        (void)!::write(pipe[1], count.get(), sizeof(int));
        return 0;
    });
    int points = -1;
    if (::read(pipe[0], &points, sizeof(int)) != sizeof(int)) points = -1;
    ::close(pipe[0]);
    ::close(pipe[1]);
    return points;
}

std::int64_t BytesWrittenByChild(const std::filesystem::path& folder, const std::filesystem::path& start,
                                 const RunPlan& plan) {
    // The run plays on a copy, leaving the start folder as it was for later runs.
    CopyFolder(start, folder);
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    Fork([&] {
        // Sets the counters to zero and lifts the limit, in the child alone. Only writes through
        // the budget VFS are counted, so the caller must have registered it and named it in the
        // plan.
        SetWriteBudget(-1);
        PlayHere(folder, plan);
        const std::int64_t bytes = BytesWritten();
        (void)!::write(pipe[1], &bytes, sizeof bytes);
        return 0;
    });
    std::int64_t bytes = -1;
    if (::read(pipe[0], &bytes, sizeof bytes) != sizeof bytes) bytes = -1;
    ::close(pipe[0]);
    ::close(pipe[1]);
    return bytes;
}

std::vector<std::string> SaveProblems(const std::filesystem::path& folder, int earned) {
    std::vector<std::string> problems;
    engine::LogCapture log;
    engine::StoreOpening opening = engine::KeyValueStore::Open(folder);
    if (!opening.store) return {"the store does not open: " + opening.error};
    engine::KeyValueStore& store = *opening.store;
    // A stop before the first-run set-up was stored is a valid state, provided neither document is
    // there yet. The coins are not compared then, as none have been given.
    if (store.ReadInt("AppInit").value_or(0) != 1) {
        // Not set up yet: the next start makes the whole first-run set.
        if (store.HasText("GunsInfo") || store.HasText("GroupsLevelInfo")) {
            problems.push_back("documents without AppInit");
        }
        return problems;
    }
    std::string reason;
    const std::optional<engine::Json> guns =
        ParseStoredDocument(StoredDocument::guns, store.ReadText("GunsInfo").value_or(""), &reason);
    if (!guns) problems.push_back("GunsInfo: " + reason);
    const std::optional<engine::Json> levels =
        ParseStoredDocument(StoredDocument::levels, store.ReadText("GroupsLevelInfo").value_or(""), &reason);
    if (!levels) problems.push_back("GroupsLevelInfo: " + reason);
    const std::optional<std::int32_t> coins = engine::ParseInt(store.ReadText("PlayerCoin").value_or(""));
    const std::optional<std::int32_t> total = engine::ParseInt(store.ReadText("PlayerScore").value_or(""));
    if (!coins || !total) problems.push_back("PlayerCoin or PlayerScore is not a number");
    // The checks below read the parsed documents and numbers directly, so they may only run when
    // all four are present.
    if (!problems.empty()) return problems;

    long long sum = 0;
    int open = 0;
    for (const engine::Json& group : (*levels)["AllGroups"]) {
        for (const engine::Json& level : group) {
            const int value = engine::JsonAsInt(level);
            // A won level adds its score, 0 marks an open one, and negative values count for
            // neither. A group holding "380" and "0" gives a sum of 380 and one open level, so
            // PlayerScore has to be 380.
            if (value > 0) sum += value;
            if (value == 0) ++open;
        }
    }
    if (sum != *total) problems.push_back("the total " + std::to_string(*total) + " is not the sum " + std::to_string(sum));
    // No open level at all passes; two would mean that a win opened more than the next one.
    if (open > 1) problems.push_back(std::to_string(open) + " levels are open");

    // Coins only go to the colt and its ammunition, whose rounds are not fired in these runs.
    int spent = 0;
    for (const engine::Json& entry : (*guns)["AllGuns"]) {
        if (engine::MemberText(entry, "type") != "colt") continue;
        const int ammo = engine::JsonAsInt(engine::Member(entry, "defaultAmmo"));
        const bool owned = engine::MemberText(entry, "state") == "open";
        // Rounds come only in whole purchases on top of kColtAmmo, and only for an owned colt. The
        // lower bound needs its own test, since a count short by a whole purchase also leaves
        // remainder 0.
        if ((ammo - kColtAmmo) % kRoundsPerPurchase != 0 || ammo < kColtAmmo || (!owned && ammo != kColtAmmo)) {
            problems.push_back("the colt has " + std::to_string(ammo) + " rounds");
        }
        // Works the spending back from the goods: an owned colt with kColtAmmo + 2 *
        // kRoundsPerPurchase rounds cost kColtPrice + 2 * kColtAmmoPrice.
        spent = (owned ? kColtPrice : 0) + (ammo - kColtAmmo) / kRoundsPerPurchase * kColtAmmoPrice;
    }
    // Coins and goods must have been stored together. Coins taken without the goods make the sum
    // too small, goods without payment make it too large.
    if (*coins + spent != earned) {
        problems.push_back(std::to_string(*coins) + " coins and " + std::to_string(spent) + " spent are not the " +
                           std::to_string(earned) + " earned");
    }
    return problems;
}

namespace {

// The store's log is made long ahead of the game's appends, as a hole; a copy keeps the holes, so
// the hundreds of images of a store on a disk cost only the frames written.
void CopyKeepingHoles(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return;  // not made yet by the store
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    struct stat info {};
    bool copied = out >= 0 && ::fstat(in, &info) == 0;
    std::vector<char> buffer(1 << 16);
    // Goes from one stretch of data to the next. SEEK_DATA fails with -1 when no data follows,
    // which ends the loop, for an empty file at once.
    for (off_t data = copied ? ::lseek(in, 0, SEEK_DATA) : -1; data >= 0 && data < info.st_size;) {
        // The end of the file counts as a hole, so this finds an end for the last stretch too.
        // With data at 0-4096 and 8192-12288, the loop runs twice and skips the 4096 bytes
        // between.
        const off_t hole = ::lseek(in, data, SEEK_HOLE);
        for (off_t at = data; copied && at < hole;) {
            // pread and pwrite take their own offsets, so the lseek calls that search for holes do
            // not disturb the copying.
            const ssize_t n = ::pread(in, buffer.data(), std::min<size_t>(buffer.size(), static_cast<size_t>(hole - at)), at);
            copied = n > 0 && ::pwrite(out, buffer.data(), static_cast<size_t>(n), at) == n;
            at += n;
        }
        data = copied ? ::lseek(in, hole, SEEK_DATA) : -1;
    }
    // Sets the full length, since a hole at the end is never written: a 16384-byte file whose data
    // ends at 12288 would otherwise come out short.
    copied = copied && ::ftruncate(out, info.st_size) == 0;
    if (out >= 0) ::close(out);
    ::close(in);
    // A part-copied image would be checked as if the store had left it.
    if (!copied) throw std::runtime_error("cannot copy " + from.string() + " to " + to.string());
}

}  // namespace

void SnapshotStore(const std::filesystem::path& folder, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    // The files are listed by name, so one that the store begins to keep under a new name is left
    // out of the images until it is added here.
    for (const char* name : {"store.db-wal", "store.db-shm", "store.db", "store.key", "store.last-good.db"}) {
        CopyKeepingHoles(folder / name, to / name);
    }
}

std::filesystem::path MakeFastTempFolder() {
    std::error_code ignored;
    const std::filesystem::path memory = "/dev/shm";
    std::string pattern =
        ((std::filesystem::is_directory(memory, ignored) ? memory : std::filesystem::temp_directory_path()) /
         "featherfall-save-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    // Replaces the mode outright, so the copy is open to its owner alone, whatever the umask.
    std::filesystem::permissions(to, std::filesystem::perms::owner_all);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        // Overwrites files of the same name but removes none, so a copy into a used folder keeps
        // whatever else was there.
        std::filesystem::copy(entry.path(), to / entry.path().filename(),
                              std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
}

}  // namespace save_tests

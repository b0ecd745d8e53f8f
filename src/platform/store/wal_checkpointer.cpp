// Background checkpoints of the store's write-ahead log.
#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

#include "platform/store/background_priority.h"

namespace engine {

namespace {

sqlite3* OpenConnection(const std::filesystem::path& database, const std::string& vfs,
                        const char* settings, std::string* error) {
    sqlite3* connection = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(database.c_str(), &connection, flags, vfs.empty() ? nullptr : vfs.c_str()) !=
        SQLITE_OK) {
        if (error) *error = connection ? sqlite3_errmsg(connection) : "out of memory";
        sqlite3_close(connection);
        return nullptr;
    }
    char* message = nullptr;
    if (sqlite3_exec(connection, settings, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : "cannot configure the checkpoint connection";
        sqlite3_free(message);
        sqlite3_close(connection);
        return nullptr;
    }
    return connection;
}

long long NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& database,
                                                        std::chrono::milliseconds interval,
                                                        const std::string& vfs, std::string* error) {
    // This connection's flushes are the ones the store relies on.
    sqlite3* connection =
        OpenConnection(database, vfs, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", error);
    if (!connection) return nullptr;
    // The pin only reads; it never folds the log in, not even as it closes.
    sqlite3* pin = OpenConnection(database, vfs, "PRAGMA wal_autocheckpoint=0;", error);
    if (!pin) {
        sqlite3_close(connection);
        return nullptr;
    }
    sqlite3_db_config(pin, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The store's connection holds the write lock for one write at a time; waiting for it
    // here costs the game nothing.
    sqlite3_busy_timeout(connection, 200);
    sqlite3_stmt* pageSize = nullptr;
    long long pageBytes = 4096;
    if (sqlite3_prepare_v2(connection, "PRAGMA page_size", -1, &pageSize, nullptr) == SQLITE_OK &&
        sqlite3_step(pageSize) == SQLITE_ROW) {
        pageBytes = sqlite3_column_int64(pageSize, 0);
    }
    sqlite3_finalize(pageSize);
    std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer(connection, pin, interval, database));
    checkpointer->pageBytes_ = pageBytes;
    // A frame of ours in the log before the game's first write: an empty log's first frame
    // flushes the header, and the pin needs a snapshot inside the log. This runs while the
    // store opens, before any frame.
    if (checkpointer->WriteMarker(false)) checkpointer->Pin();
    // The log exists now and the game has not written yet, so nothing appends meanwhile.
    checkpointer->writeback_.MakeRoom(kLogRoomBytes);
    // The opening thread is the store's thread: this thread reads the room from another core.
    checkpointer->storeCore_.Note();
    // Started from the store's thread, so it keeps the normal priority.
    checkpointer->restartThread_ = std::thread(&WalCheckpointer::RunRestarts, checkpointer.get());
    checkpointer->thread_ = std::thread(&WalCheckpointer::Run, checkpointer.get());
    return checkpointer;
}

WalCheckpointer::WalCheckpointer(sqlite3* connection, sqlite3* pin, std::chrono::milliseconds interval,
                                 const std::filesystem::path& database)
    : connection_(connection), pin_(pin), writeback_(database.string() + "-wal"), interval_(interval) {}

WalCheckpointer::~WalCheckpointer() {
    // The log's room may still be being read at the first level's start.
    writeback_.StopReading();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    {
        const std::lock_guard<std::mutex> lock(restartMutex_);
        restartStopping_ = true;
    }
    restartWake_.notify_one();
    if (restartThread_.joinable()) restartThread_.join();
}

void WalCheckpointer::NoteCommit(int logPages) {
    storeCore_.Note();
    commits_.fetch_add(1, std::memory_order_relaxed);
    lastCommitNanos_.store(NowNanos(), std::memory_order_relaxed);
    logPages_.store(logPages, std::memory_order_relaxed);
}

std::optional<std::string> WalCheckpointer::TakeError() {
    if (!failed_.load(std::memory_order_relaxed)) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    failed_.store(false, std::memory_order_relaxed);
    return std::move(error_);
}

void WalCheckpointer::Run() {
    // The log's room is read first, in the batch class: the first level may start at once, and
    // a thread of the idle class on a busy machine would read the room only after the game had
    // written into it. Reads only, so the game's first appends may run meanwhile.
    BatchPriority();
    // Made before either thread is moved: both start with the store thread's cores.
    StayOffCore self;
    StayOffCore restarts;
    self.Keep(storeCore_.Last());
    ReadRoom();
    BackgroundPriority();
    unsigned long long folded = 0;
    int logPages = 0;
    bool complete = true;
    std::unique_lock<std::mutex> lock(mutex_);
    auto due = std::chrono::steady_clock::now() + interval_;
    while (!stopping_) {
        // Between passes, a look at the log every kPollInterval: once it has grown by
        // kEagerPages since the last pass, the pass comes at once; and once the store has been
        // quiet for kQuietTime with a log worth starting over, the passes that fold it in and
        // the restart come at once too, so the next level starts on a fresh log.
        const auto look = std::min(due, std::chrono::steady_clock::now() + kPollInterval);
        if (wake_.wait_until(lock, look, [this] { return stopping_; })) break;
        const int storeCore = storeCore_.Last();
        self.Keep(storeCore);
        if (const long restartThread = restartThreadId_.load(std::memory_order_relaxed)) {
            restarts.Keep(storeCore, restartThread);
        }
        const int grown = logPages_.load(std::memory_order_relaxed);
        // The log only starts over now and then, so what counts is its growth since the last pass.
        const bool eager = grown - foldedPages_.load(std::memory_order_relaxed) >= kEagerPages;
        const bool restartWanted = Quiet() && std::max(grown, logPages) >= kRestartPages;
        if (!eager && !restartWanted && std::chrono::steady_clock::now() < due) continue;
        due = std::chrono::steady_clock::now() + interval_;
        const unsigned long long commits = commits_.load(std::memory_order_relaxed);
        const bool restartDue = complete && logPages >= kRestartPages;
        // A pass that stopped at the pin's snapshot leaves frames for the next one.
        if (commits == folded && complete && !restartDue) continue;
        lock.unlock();
        if (commits != folded || !complete) {
            folded = commits;
            const int pages = Checkpoint(&complete);
            if (pages >= 0) logPages = pages;
        }
        if (complete && logPages >= kRestartPages) MaybeRestartLog(&logPages, &complete);
        lock.lock();
    }
    lock.unlock();
    // The store's connection is closed by now: with the pin gone this last one folds the whole
    // log in, and removes it, as it closes.
    Unpin();
    sqlite3_close(pin_);
    pin_ = nullptr;
    bool ignored = false;
    Checkpoint(&ignored);
    sqlite3_close(connection_);
    connection_ = nullptr;
}

int WalCheckpointer::Checkpoint(bool* complete) {
    const long long end = WriteBackLog();
    writeback_.ReadAhead(end, end + kReadAheadBytes);
    int logFrames = 0;
    int foldedFrames = 0;
    const int result = sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_PASSIVE,
                                                 &logFrames, &foldedFrames);
    if (result != SQLITE_OK && result != SQLITE_BUSY) {
        Fail(std::string("The store's background checkpoint failed: ") + sqlite3_errmsg(connection_));
        return -1;
    }
    passes_.fetch_add(1, std::memory_order_relaxed);
    if (result != SQLITE_OK || logFrames < 0) return -1;
    *complete = logFrames == foldedFrames;
    foldedPages_.store(logFrames, std::memory_order_relaxed);
    // The pass folded up to the pin's snapshot. Frames beyond it mean the log holds a commit
    // the pin has not seen and that stays unfolded until this thread's next pass, so the pin
    // can move up to it and still hold a read mark in the log.
    if (!*complete) {
        Unpin();
        Pin();
    }
    return logFrames;
}

bool WalCheckpointer::Quiet() const {
    return std::chrono::nanoseconds(NowNanos() - lastCommitNanos_.load(std::memory_order_relaxed)) >= kQuietTime;
}

long long WalCheckpointer::LogEnd() const {
    // The log's header, then one page and its frame header per frame.
    constexpr long long kLogHeaderBytes = 32;
    constexpr long long kFrameHeaderBytes = 24;
    return kLogHeaderBytes +
           static_cast<long long>(logPages_.load(std::memory_order_relaxed)) * (pageBytes_ + kFrameHeaderBytes);
}

void WalCheckpointer::ReadRoom() {
    const long long piece = static_cast<long long>(LogWriteback::kPieceBytes);
    for (long long offset = 0; offset < kLogRoomBytes; offset += piece) {
        // Never the piece the game is appending into nor the next one: reading a page in locks
        // it, and an append into it would sleep until it is read.
        if (offset <= LogEnd() / piece * piece + piece) continue;
        writeback_.ReadAhead(offset, offset + piece);
    }
}

long long WalCheckpointer::WriteBackLog() {
    // The game may append while the pieces go out; what it added meanwhile goes out too, so
    // that the checkpoint's own flush finds little left, up to a bound for a game that writes
    // faster than the disk.
    constexpr int kRounds = 8;
    long long end = LogEnd();
    for (int round = 0; round < kRounds; ++round) {
        writeback_.WriteBack(end);
        const long long grown = LogEnd();
        if (grown - end < static_cast<long long>(LogWriteback::kPieceBytes)) return grown;
        end = grown;
    }
    return end;
}

void WalCheckpointer::MaybeRestartLog(int* logPages, bool* complete) {
    const bool forced = *logPages >= kForcedRestartPages;
    if (!forced && !Quiet()) return;
    if (RestartOnOwnThread(forced)) {
        restarts_.fetch_add(1, std::memory_order_relaxed);
        writeback_.StartOver();
        // The next level writes the log again from its start.
        writeback_.ReadAhead(0, kReadAheadAfterRestart);
        *logPages = 1;
        *complete = false;
        foldedPages_.store(0, std::memory_order_relaxed);
        // Until the game's next commit tells the log's size, it is our marker alone.
        logPages_.store(1, std::memory_order_relaxed);
    }
    // Our marker is not folded in yet, so the pin gets a read mark in the log again.
    Pin();
}

bool WalCheckpointer::RestartOnOwnThread(bool forced) {
    std::unique_lock<std::mutex> lock(restartMutex_);
    restartAsked_ = true;
    restartForced_ = forced;
    restartDone_ = false;
    restartWake_.notify_one();
    // This thread's connections are the restart thread's until it answers.
    restartWake_.wait(lock, [this] { return restartDone_; });
    return restartWorked_;
}

void WalCheckpointer::RunRestarts() {
    BatchPriority();
    restartThreadId_.store(CurrentThreadId(), std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(restartMutex_);
    while (true) {
        restartWake_.wait(lock, [this] { return restartAsked_ || restartStopping_; });
        if (restartStopping_) return;
        restartAsked_ = false;
        const bool forced = restartForced_;
        lock.unlock();
        // Looked at again here: on a busy machine this thread's asker, in the idle class, may
        // have been held off the processor since it found the store quiet, long enough for the
        // next level to have begun, and a game write would then wait for the restart's flush.
        const bool worked = (forced || Quiet()) && WriteMarker(true);
        lock.lock();
        restartWorked_ = worked;
        restartDone_ = true;
        restartWake_.notify_all();
    }
}

bool WalCheckpointer::WriteMarker(bool unpinFirst) {
    // The write lock comes first: from here until the commit the store's connection cannot
    // write, so it cannot find the log completely folded without a reader and start it over.
    if (sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    if (unpinFirst) Unpin();
    const int updated = sqlite3_exec(
        connection_, "UPDATE store_meta SET value = value + 1 WHERE name = 'checkpoints'",
        nullptr, nullptr, nullptr);
    if (updated == SQLITE_OK &&
        sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    Fail(std::string("The store's log could not be started over: ") + sqlite3_errmsg(connection_));
    sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool WalCheckpointer::Pin() {
    if (pinned_) return true;
    if (sqlite3_exec(pin_, "BEGIN; SELECT count(*) FROM store_meta;", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        sqlite3_exec(pin_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pinned_ = true;
    return true;
}

void WalCheckpointer::Unpin() {
    if (!pinned_) return;
    sqlite3_exec(pin_, "COMMIT", nullptr, nullptr, nullptr);
    pinned_ = false;
}

void WalCheckpointer::Fail(std::string message) {
    const std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(message);
    failed_.store(true, std::memory_order_relaxed);
}

}  // namespace engine

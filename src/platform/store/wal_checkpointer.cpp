// Background checkpoints of the store's write-ahead log.
#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

namespace engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& database,
                                                        std::chrono::milliseconds interval,
                                                        const std::string& vfs, std::string* error) {
    sqlite3* connection = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(database.c_str(), &connection, flags, vfs.empty() ? nullptr : vfs.c_str()) !=
        SQLITE_OK) {
        if (error) *error = connection ? sqlite3_errmsg(connection) : "out of memory";
        sqlite3_close(connection);
        return nullptr;
    }
    // This connection's flushes are the ones the store relies on; it never waits for a lock.
    char* message = nullptr;
    if (sqlite3_exec(connection, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;",
                     nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : "cannot configure the checkpoint connection";
        sqlite3_free(message);
        sqlite3_close(connection);
        return nullptr;
    }
    std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer(connection, interval));
    checkpointer->thread_ = std::thread(&WalCheckpointer::Run, checkpointer.get());
    return checkpointer;
}

WalCheckpointer::WalCheckpointer(sqlite3* connection, std::chrono::milliseconds interval)
    : connection_(connection), interval_(interval) {}

WalCheckpointer::~WalCheckpointer() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::NoteCommit(int logPages) {
    commits_.fetch_add(1, std::memory_order_relaxed);
    if (logPages >= kEagerPages && !eager_.exchange(true, std::memory_order_relaxed)) {
        // No lock: a wake-up lost to a race only waits for the next interval.
        wake_.notify_one();
    }
}

std::optional<std::string> WalCheckpointer::TakeError() {
    if (!failed_.load(std::memory_order_relaxed)) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    failed_.store(false, std::memory_order_relaxed);
    return std::move(error_);
}

void WalCheckpointer::Run() {
    unsigned long long folded = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, interval_, [this] {
            return stopping_ || eager_.load(std::memory_order_relaxed);
        });
        if (stopping_) break;
        eager_.store(false, std::memory_order_relaxed);
        const unsigned long long commits = commits_.load(std::memory_order_relaxed);
        if (commits == folded) continue;
        lock.unlock();
        Checkpoint();
        folded = commits;
        lock.lock();
    }
    lock.unlock();
    // The store's connection is closed by now: this last one folds the whole log in, and
    // removes it, as it closes.
    Checkpoint();
    sqlite3_close(connection_);
    connection_ = nullptr;
}

void WalCheckpointer::Checkpoint() {
    int logFrames = 0;
    int foldedFrames = 0;
    const int result = sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_PASSIVE,
                                                 &logFrames, &foldedFrames);
    if (result != SQLITE_OK && result != SQLITE_BUSY) {
        Fail(std::string("The store's background checkpoint failed: ") + sqlite3_errmsg(connection_));
        return;
    }
    passes_.fetch_add(1, std::memory_order_relaxed);
    if (result == SQLITE_OK && logFrames > 0 && logFrames == foldedFrames) RestartLog();
}

void WalCheckpointer::RestartLog() {
    // The first write after a complete checkpoint starts the log over and flushes its header;
    // doing it here keeps that flush off the game's thread. When the game is writing at this
    // moment the lock is taken and the game's own write restarts the log instead.
    if (sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    const int updated = sqlite3_exec(
        connection_, "UPDATE store_meta SET value = value + 1 WHERE name = 'checkpoints'",
        nullptr, nullptr, nullptr);
    if (updated != SQLITE_OK) {
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    if (sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void WalCheckpointer::Fail(std::string message) {
    const std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(message);
    failed_.store(true, std::memory_order_relaxed);
}

}  // namespace engine

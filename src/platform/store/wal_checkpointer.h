// The store's background checkpointer: copies the write-ahead log back into the database file
// on a thread of its own, so that the frame's thread never waits for a disk flush.
//
// The store's own connection never checkpoints (automatic checkpoints are off). Every few
// seconds, or sooner once the log has grown, this thread runs a passive checkpoint on its own
// connection. SQLite flushes the log's header when the log starts over from its beginning, and
// that happens in whichever connection writes first after a complete checkpoint; so after a
// complete checkpoint this thread makes that first small write itself.
//
// Nothing here logs from the thread: a failure is kept and handed to the owner's thread,
// which logs it at its next store operation (TakeError).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    // Log size (in pages) after which a checkpoint is asked for at once.
    static constexpr int kEagerPages = 512;

    // Opens the thread's own connection and starts the thread; nullptr with the reason in
    // *error when the connection cannot be opened.
    static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& database,
                                                  std::chrono::milliseconds interval,
                                                  const std::string& vfs, std::string* error);
    // Joins the thread. Called after the store's connection has closed, so this thread's
    // connection is the last one and its closing folds the whole log into the database.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Called on the store's thread after each of its commits, with the log's size in pages.
    // Never blocks.
    void NoteCommit(int logPages);

    // A failure of the thread since the last call, if any.
    std::optional<std::string> TakeError();

    // Completed checkpoint passes (for tests and benchmarks).
    unsigned long long Passes() const { return passes_.load(std::memory_order_relaxed); }

private:
    WalCheckpointer(sqlite3* connection, std::chrono::milliseconds interval);
    void Run();
    void Checkpoint();
    void RestartLog();
    void Fail(std::string message);

    sqlite3* connection_ = nullptr;
    std::chrono::milliseconds interval_{0};
    std::atomic<unsigned long long> commits_{0};
    std::atomic<unsigned long long> passes_{0};
    std::atomic<bool> eager_{false};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace engine

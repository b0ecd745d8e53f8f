// The store's background checkpointer: copies the write-ahead log back into the database file
// on a thread of its own, so that the frame's thread never waits for a disk flush.
//
// With synchronous=NORMAL a commit never flushes; the only flushes are a checkpoint's and the
// log header's when a writer starts the log over from its beginning (or writes the first frame
// of an empty log). SQLite starts the log over in the writing connection, under the write lock,
// when that connection's snapshot found the log completely checkpointed and no other connection
// holds a read mark in the log. So:
// - the store's own connection never checkpoints (automatic checkpoints and the checkpoint on
//   close are off);
// - this thread keeps a read transaction open on a third connection (the pin) at a snapshot
//   inside the log, so the store's writes always find a reader and append; they never start
//   the log over and never flush. The pin moves forward after each pass that saw commits, and
//   only to a snapshot with frames still to fold, so it always holds a read mark;
// - passes are passive checkpoints (no write lock; their flushes happen here), each after the
//   log's new pages were written back in small pieces (LogWriteback), so that the disk's
//   completions come as short interrupts rather than a stretch of hundreds of microseconds;
// - the log is started over only by this thread, while it holds the write lock, once the log
//   has grown past kRestartPages and the store's connection has been quiet for kQuietTime (or
//   past kForcedRestartPages in any case): that one restart's header flush is the only time a
//   game write can wait for a flush. Start makes the first write into an empty log the same way.
//
// The frame's thread never wakes this thread (a wake-up can hand the frame's core to it): a
// commit only leaves counters, which this thread looks at every kPollInterval, and it runs at
// the lowest priority (BackgroundPriority), so the scheduler never prefers it to the frame.
// The restart alone runs on a second thread at normal priority (in the batch class, so that its
// wake-up never preempts the frame's thread), which this thread wakes and waits for: it holds
// the write lock that a game write may be waiting for, and a thread of the lowest priority can
// be kept off the processor for many milliseconds on a busy machine. Both threads keep off the
// core the store's thread last wrote from (StayOffCore): the idle class alone does not keep
// this thread from taking that core at the scheduler's tick.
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

#include "platform/store/log_writeback.h"
#include "platform/store/store_core.h"

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    // Log growth (in pages) since the last pass after which a checkpoint is asked for at once.
    static constexpr int kEagerPages = 512;
    // Log size (in pages) from which the log is started over when the store is quiet, and
    // from which it is started over even while the game writes. The first is well inside the
    // log index's first block (4062 frames), so that the log of a level started fresh never
    // needs another block of the index mapped in by the game's write that reaches it.
    static constexpr int kRestartPages = 1024;
    static constexpr int kForcedRestartPages = 16384;
    static constexpr std::chrono::milliseconds kQuietTime{250};
    // The log read back into memory ahead of the game's appends (LogWriteback::ReadAhead): past
    // its end at each pass, and from its start after a restart (the size a level's writes
    // reach, with room to spare).
    static constexpr long long kReadAheadBytes = 1 << 20;
    static constexpr long long kReadAheadAfterRestart = 16LL << 20;
    // The room the log is given as the store opens (LogWriteback::MakeRoom), read into memory
    // by this thread as it starts: the first level's log grows into pages already there.
    static constexpr long long kLogRoomBytes = kReadAheadAfterRestart;
    // How often the thread looks at the log's growth between its passes.
    static constexpr std::chrono::milliseconds kPollInterval{50};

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
    // Never blocks and makes no system call: a few relaxed atomic stores.
    void NoteCommit(int logPages);

    // The core the store's thread wrote from last (noted at each commit).
    const StoreCore& Core() const { return storeCore_; }

    // A failure of the thread since the last call, if any.
    std::optional<std::string> TakeError();

    // Completed checkpoint passes and log restarts (for tests and benchmarks).
    unsigned long long Passes() const { return passes_.load(std::memory_order_relaxed); }
    unsigned long long Restarts() const { return restarts_.load(std::memory_order_relaxed); }

private:
    WalCheckpointer(sqlite3* connection, sqlite3* pin, std::chrono::milliseconds interval,
                    const std::filesystem::path& database);
    void Run();
    // One passive checkpoint; the log's size in pages (-1 when it failed or was busy), and
    // in *complete whether every frame is folded in.
    int Checkpoint(bool* complete);
    // No game write for kQuietTime.
    bool Quiet() const;
    // Where the game's appends end, in bytes, by its last commit.
    long long LogEnd() const;
    // Reads the log's room into memory ahead of the game's appends (see kLogRoomBytes).
    void ReadRoom();
    // The log's pages appended since the last pass, written back in pieces (LogWriteback);
    // where the log ends now, in bytes.
    long long WriteBackLog();
    // A small write on this thread's connection under the write lock: starts the log over
    // when nobody reads from it, or writes the first frame of an empty log. The pin is
    // released once the lock is held when unpinFirst is set.
    bool WriteMarker(bool unpinFirst);
    bool Pin();
    void Unpin();
    void MaybeRestartLog(int* logPages, bool* complete);
    // WriteMarker(true) on the restart thread, unless the store is no longer quiet there (or
    // the restart is forced); waits for it. True when the log was started over.
    bool RestartOnOwnThread(bool forced);
    void RunRestarts();
    void Fail(std::string message);

    sqlite3* connection_ = nullptr;
    sqlite3* pin_ = nullptr;
    bool pinned_ = false;
    LogWriteback writeback_;
    StoreCore storeCore_;
    std::atomic<long> restartThreadId_{0};
    long long pageBytes_ = 4096;
    std::atomic<long long> lastCommitNanos_{0};
    std::atomic<int> foldedPages_{0};
    std::atomic<unsigned long long> restarts_{0};
    std::chrono::milliseconds interval_{0};
    std::atomic<unsigned long long> commits_{0};
    std::atomic<unsigned long long> passes_{0};
    std::atomic<int> logPages_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::string error_;
    // The restart thread's request and answer, under restartMutex_.
    std::mutex restartMutex_;
    std::condition_variable restartWake_;
    bool restartAsked_ = false;
    bool restartForced_ = false;
    bool restartDone_ = false;
    bool restartWorked_ = false;
    bool restartStopping_ = false;
    std::thread restartThread_;
    std::thread thread_;
};

}  // namespace engine

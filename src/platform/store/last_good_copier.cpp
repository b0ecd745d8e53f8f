// The background last good copy of the store.
#include "platform/store/last_good_copier.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/store/background_priority.h"

namespace engine {
namespace {

// Flushes a file or folder; the copy must be on disk before it replaces the old one.
bool Flush(const std::filesystem::path& path) {
    // A read-only descriptor is enough for fsync, and it is the only kind a folder can be opened
    // with, so one function serves both.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// Null makes SQLite pick its default VFS. Otherwise the pointer borrows the string's buffer, so
// the string must outlive its use.
const char* VfsName(const std::string& vfs) { return vfs.empty() ? nullptr : vfs.c_str(); }

}  // namespace

LastGoodCopier::LastGoodCopier(std::filesystem::path database, std::filesystem::path copy, std::string vfs,
                               const StoreCore* storeCore)
    : database_(std::move(database)), copy_(std::move(copy)), vfs_(std::move(vfs)), storeCore_(storeCore) {
    // Started in the body, once every member Run touches has been initialised.
    thread_ = std::thread(&LastGoodCopier::Run, this);
}

LastGoodCopier::~LastGoodCopier() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so the thread cannot check its wait condition, miss the change and
        // then sleep through the notify.
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void LastGoodCopier::Request() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++requested_;
    }
    wake_.notify_one();
}

bool LastGoodCopier::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Fixed at entry, so requests made during the wait do not prolong it. With nothing requested
    // it returns at once, and lastWorked_ starts as true.
    const unsigned long long target = requested_;
    done_.wait(lock, [&] { return made_ >= target; });
    return lastWorked_;
}

std::optional<std::string> LastGoodCopier::TakeError() {
    // Asked on every store read: no lock unless there is something to hand over.
    if (!failed_.load(std::memory_order_acquire)) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    // Run sets the flag under the same mutex, so a failure reported from another pass cannot be
    // wiped out unseen here.
    failed_.store(false, std::memory_order_release);
    if (error_.empty()) return std::nullopt;
    std::string error = std::move(error_);
    // A moved-from string has no guaranteed content, and the emptiness test above relies on it
    // being empty.
    error_.clear();
    return error;
}

void LastGoodCopier::Run() {
    BackgroundPriority();
    StayOffCore stayOff;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || made_ < requested_; });
        if (made_ >= requested_) break;  // stopping, nothing left to copy
        // Woken by the store's thread, so often on its core.
        if (storeCore_) stayOff.Keep(storeCore_->Last());
        // Taken before unlocking: with requested_ at 3 and made_ at 1, this pass covers both
        // pending requests. One arriving during the copy raises requested_ to 4, made_ becomes 3,
        // and the loop makes one more pass.
        const unsigned long long target = requested_;
        // The copy runs unlocked, so Request and TakeError do not wait for its disk work.
        lock.unlock();
        std::string reason;
        const bool worked = CopyDatabase(database_, copy_, vfs_, &reason);
        lock.lock();
        made_ = target;
        lastWorked_ = worked;
        if (!worked) {
            error_ = "The store's last good copy was not made: " + reason;
            failed_.store(true, std::memory_order_release);
        }
        done_.notify_all();
    }
}

bool LastGoodCopier::CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to,
                                  const std::string& vfs, std::string* error) {
    const std::filesystem::path staging = to.string() + ".tmp";
    std::error_code ignored;
    // A staging file left by an interrupted copy must not be the starting point of this one. Its
    // absence is the normal case, hence the ignored error.
    std::filesystem::remove(staging, ignored);
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    bool worked = false;
    if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, VfsName(vfs)) !=
        SQLITE_OK) {
        *error = source ? sqlite3_errmsg(source) : "out of memory";
    } else if (sqlite3_open_v2(staging.c_str(), &target,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               VfsName(vfs)) != SQLITE_OK) {
        *error = target ? sqlite3_errmsg(target) : "out of memory";
    } else {
        // The copy is a plain file of its own: no log beside it.
        sqlite3_exec(target, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (!backup) {
            *error = sqlite3_errmsg(target);
        } else {
            int result = SQLITE_OK;
            do {
                // -1 asks for all remaining pages in a single step, so success ends the loop with
                // SQLITE_DONE; a busy or locked source is tried again after a millisecond.
                result = sqlite3_backup_step(backup, -1);
                // The game's writes only ever hold the lock briefly.
                if (result == SQLITE_BUSY || result == SQLITE_LOCKED) sqlite3_sleep(1);
            } while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED);
            // Needed after a failed step too, since it releases the backup. The outcome is judged
            // from the step's result.
            sqlite3_backup_finish(backup);
            if (result != SQLITE_DONE) {
                *error = sqlite3_errstr(result);
            } else {
                sqlite3_stmt* check = nullptr;
                sqlite3_prepare_v2(target, "PRAGMA quick_check", -1, &check, nullptr);
                const bool ok = check && sqlite3_step(check) == SQLITE_ROW &&
                                std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
                // An open statement would keep sqlite3_close from closing the target.
                sqlite3_finalize(check);
                if (!ok) *error = "the copy failed its integrity check";
                worked = ok;
            }
        }
    }
    // A failed open can still leave a handle to release, and closing null does nothing.
    sqlite3_close(source);
    sqlite3_close(target);
    // The order matters: the contents reach the disk before the rename exposes them under the
    // final name, and flushing the folder makes the rename itself durable.
    if (worked && !(Flush(staging) && ::rename(staging.c_str(), to.c_str()) == 0 && Flush(to.parent_path()))) {
        *error = "the copy could not be put in place";
        worked = false;
    }
    if (!worked) std::filesystem::remove(staging, ignored);
    return worked;
}

}  // namespace engine

// The store's last good copy, made on a thread of its own so that the frame's thread never
// waits for the copy or its disk flushes.
//
// A copy is SQLite's online backup of the store (one consistent snapshot of everything the
// store has committed) into "<copy>.tmp", checked (quick_check), flushed, and then renamed over
// the previous copy, so the file under the copy's name is always a whole, checked store.
// Requests made while a copy is under way are folded into one more copy after it.
//
// As with the checkpointer, nothing is logged from the thread: a failure is kept and handed
// to the owner's thread (TakeError).
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/store/store_core.h"

namespace engine {

class LastGoodCopier {
public:
    // The copying thread keeps off the store thread's core (StayOffCore) when storeCore is given;
    // it must outlive the copier.
    LastGoodCopier(std::filesystem::path database, std::filesystem::path copy, std::string vfs,
                   const StoreCore* storeCore = nullptr);
    // Finishes the copy under way (a requested one that has not begun is still made), then joins.
    ~LastGoodCopier();
    LastGoodCopier(const LastGoodCopier&) = delete;
    LastGoodCopier& operator=(const LastGoodCopier&) = delete;

    // Never blocks.
    void Request();
    // Waits for every copy requested so far; true when the last of them worked.
    bool Wait();
    std::optional<std::string> TakeError();

    // Copies one SQLite database into another file by the online backup, checks the result and
    // puts it in place under `to` atomically. False with the reason in *error.
    static bool CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to,
                             const std::string& vfs, std::string* error);

private:
    void Run();

    std::filesystem::path database_;
    std::filesystem::path copy_;
    std::string vfs_;
    const StoreCore* storeCore_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    unsigned long long requested_ = 0;
    unsigned long long made_ = 0;
    bool lastWorked_ = true;
    bool stopping_ = false;
    std::string error_;
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

}  // namespace engine

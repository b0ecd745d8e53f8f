// Writes the store's log to the disk a small piece at a time, ahead of a checkpoint's flush.
//
// A checkpoint flushes the log before it folds the log into the database. Left to that flush,
// a level's worth of appends goes to the disk as a few requests of megabytes, and the disk's
// completion of each one (ending the writeback of every page it held) runs as one stretch of
// interrupt work of several hundred microseconds on whatever core takes the disk's interrupts;
// a frame's thread running there pays for it in the middle of a write. Written back here in
// pieces of kPieceBytes, each waited for before the next, each completion is short, and the
// thread that does the writing holds a core only for short spells between its waits.
//
// Only a hint to the kernel: the checkpoint's own flush still follows and is what makes the
// log durable, so a piece that fails, or a system without this, changes nothing but timing.
#pragma once

#include <cstddef>
#include <filesystem>

namespace engine {

class LogWriteback {
public:
    static constexpr std::size_t kPieceBytes = 64 * 1024;

    explicit LogWriteback(std::filesystem::path log) : log_(std::move(log)) {}
    ~LogWriteback();
    LogWriteback(const LogWriteback&) = delete;
    LogWriteback& operator=(const LogWriteback&) = delete;

    // Writes back, piece by piece and waiting for each, the log from where the last call
    // ended (its last piece again, which appends may have reached since) to `end` bytes.
    void WriteBack(long long end);
    // The log was started over: its next appends write it again from its beginning.
    void StartOver() { doneTo_ = 0; }

private:
    std::filesystem::path log_;
    int fd_ = -1;
    long long doneTo_ = 0;
};

}  // namespace engine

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
//
// The other way round, the log's pages are read back ahead of the game's appends (ReadAhead):
// a frame is not aligned to the memory's pages, so an append that finds the page it shares
// with the previous frame gone from memory (the kernel takes unused pages back at any time)
// first reads that page from the disk, a wait of milliseconds behind the disk's flushes.
// Read here, piece by piece, a page is in memory again when the game writes into it.
//
// A log that grows past its end has no pages to read ahead: each append that reaches a new
// page has the kernel find memory for it on the frame's thread, and memory the system has not
// touched for a while (handed back to the host, or never used) is slow to touch the first time.
// So the store opens with room made for a level's log (MakeRoom): the file is lengthened by a
// hole, which takes no space on the disk and reads as zeros, and ReadAhead brings those pages
// into memory on the background thread before the game's appends reach them. SQLite takes no frame
// past the last valid one (each frame carries the log header's salts and a running checksum,
// and a page number, which zeros never give), writes the log from its start again after each
// restart and never shortens it (no journal size limit is set); the file goes away as the
// last connection closes, as before.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>

namespace engine {

class LogWriteback {
public:
    static constexpr std::size_t kPieceBytes = 64 * 1024;

    explicit LogWriteback(std::filesystem::path log) : log_(std::move(log)) {}
    ~LogWriteback();
    LogWriteback(const LogWriteback&) = delete;
    LogWriteback& operator=(const LogWriteback&) = delete;

    // Writes back, piece by piece and waiting for each, the log's whole pieces from where the
    // last call ended up to `end` bytes.
    void WriteBack(long long end);
    // The log was started over: its next appends write it again from its beginning.
    void StartOver() { doneTo_ = 0; }
    // Lengthens the log to `bytes` with a hole (never shortens it); nothing happens on a file
    // system held in memory, where reading a hole brings no page in. Called while the store
    // opens, before its first write: the log's length is only ever changed while nothing
    // appends to it. True when the log is that long.
    bool MakeRoom(long long bytes);
    // Reads the log's pages from `from` to `to` bytes (at most to the log's end), piece by
    // piece, so that they are in memory.
    void ReadAhead(long long from, long long to);
    // From any thread: a ReadAhead under way ends after its current piece, and later ones do
    // nothing (the store is closing).
    void StopReading() { stopped_.store(true, std::memory_order_relaxed); }

private:
    bool Open();

    std::filesystem::path log_;
    int fd_ = -1;
    long long doneTo_ = 0;
    std::unique_ptr<char[]> piece_;
    std::atomic<bool> stopped_{false};
};

}  // namespace engine

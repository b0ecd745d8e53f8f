// The store's log written back in small pieces.
#include "platform/store/log_writeback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace engine {

LogWriteback::~LogWriteback() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogWriteback::Open() {
    // The log keeps its inode while the store is open (a restart writes it over from the
    // start), so one descriptor serves every pass.
    if (fd_ < 0) {
        fd_ = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
        // Reads through this descriptor bring in exactly the pages asked for, one small page
        // each, as the game's own appends make them. Left to the kernel's read-ahead they come
        // in as large pages of up to megabytes, and then an append waits while the disk's
        // writeback holds the whole large page it falls into, and every writeback writes all
        // of it.
        if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
    }
    return fd_ >= 0;
}

void LogWriteback::WriteBack(long long end) {
#if defined(__linux__)
    if (!Open()) return;
    const off_t piece = static_cast<off_t>(kPieceBytes);
    // Whole pieces only: the one the game is appending into is left to the checkpoint's flush,
    // so that its pages are not cleaned under each append only to be marked dirty again.
    const off_t whole = static_cast<off_t>(end) - static_cast<off_t>(end) % piece;
    // A log shorter than what was written back has been started over.
    if (end < doneTo_) doneTo_ = 0;
    for (off_t offset = static_cast<off_t>(doneTo_); offset < whole; offset += piece) {
        // Starts the piece's dirty pages and waits until they are on the disk.
        if (::sync_file_range(fd_, offset, piece,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
            return;
        }
    }
    if (whole > doneTo_) doneTo_ = whole;
#endif
}

bool LogWriteback::MakeRoom(long long bytes) {
#if defined(__linux__)
    const int fd = ::open(log_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct statfs kind {};
    struct stat info {};
    bool made = false;
    // In memory, reading a hole brings no page in, so the room would only make the file longer.
    if (::fstatfs(fd, &kind) == 0 && kind.f_type != TMPFS_MAGIC && kind.f_type != RAMFS_MAGIC &&
        ::fstat(fd, &info) == 0) {
        // A hole: no block is allocated and nothing is written, and the log is never shortened.
        made = info.st_size >= bytes || ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
    }
    ::close(fd);
    return made;
#else
    (void)bytes;
    return false;
#endif
}

void LogWriteback::ReadAhead(long long from, long long to) {
    if (!Open()) return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return;
    if (!piece_) piece_ = std::make_unique<char[]>(kPieceBytes);
    const long long end = to < info.st_size ? to : static_cast<long long>(info.st_size);
    for (long long offset = from; offset < end; offset += static_cast<long long>(kPieceBytes)) {
        if (stopped_.load(std::memory_order_relaxed)) return;
        if (::pread(fd_, piece_.get(), kPieceBytes, static_cast<off_t>(offset)) <= 0) return;
    }
}

}  // namespace engine

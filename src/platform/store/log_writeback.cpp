// The store's log written back in small pieces.
#include "platform/store/log_writeback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

LogWriteback::~LogWriteback() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogWriteback::Open() {
    // The log keeps its inode while the store is open (a restart writes it over from the
    // start), so one descriptor serves every pass.
    if (fd_ < 0) fd_ = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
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

void LogWriteback::ReadAhead(long long from, long long to) {
    if (!Open()) return;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return;
    if (!piece_) piece_ = std::make_unique<char[]>(kPieceBytes);
    const long long end = to < info.st_size ? to : static_cast<long long>(info.st_size);
    for (long long offset = from; offset < end; offset += static_cast<long long>(kPieceBytes)) {
        if (::pread(fd_, piece_.get(), kPieceBytes, static_cast<off_t>(offset)) <= 0) return;
    }
}

}  // namespace engine

// The store's log written back in small pieces.
#include "platform/store/log_writeback.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

LogWriteback::~LogWriteback() {
    if (fd_ >= 0) ::close(fd_);
}

void LogWriteback::WriteBack(long long end) {
#if defined(__linux__)
    // The log keeps its inode while the store is open (a restart writes it over from the
    // start), so one descriptor serves every pass.
    if (fd_ < 0) fd_ = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    const off_t piece = static_cast<off_t>(kPieceBytes);
    for (off_t offset = doneTo_ - doneTo_ % piece; offset < end; offset += piece) {
        // Starts the piece's dirty pages and waits until they are on the disk.
        if (::sync_file_range(fd_, offset, piece,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
            return;
        }
    }
    doneTo_ = end;
#endif
}

}  // namespace engine

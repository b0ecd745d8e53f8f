// A SQLite VFS over the default one that behaves like a disk with little space left: once the
// bytes written through it (every file: store, log, last good copy) would pass the budget,
// writes fail with SQLITE_FULL, as on a full disk. Registered once under kBudgetVfs.
#pragma once

#include <cstdint>

namespace save_tests {

inline constexpr const char* kBudgetVfs = "budget";

void RegisterBudgetVfs();
// Starts counting again with this many bytes left; a negative budget never fills up.
void SetWriteBudget(std::int64_t bytes);
// Bytes written through the VFS since the budget was set.
std::int64_t BytesWritten();
// Writes refused since the budget was set.
std::int64_t WritesRefused();

}  // namespace save_tests

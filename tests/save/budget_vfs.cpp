// The full-disk VFS: the pass-through VFS with its writes drawing on a byte budget.
#include "save/budget_vfs.h"

#include <sqlite3.h>

#include <atomic>

#include "support/pass_through_vfs.h"

namespace save_tests {
namespace {

// Counts the bytes SQLite writes through the VFS registered here and refuses those that would pass
// the limit. The counters belong to the process, so a forked child counts on its own.
std::atomic<std::int64_t> budget{-1};
std::atomic<std::int64_t> written{0};
std::atomic<std::int64_t> refused{0};

int DrawOnBudget(int amount) {
    const std::int64_t limit = budget.load();
    // Reaching the limit exactly is allowed: with limit 100 and 60 written, 40 more pass, while 41
    // are refused and leave written at 60.
    if (limit >= 0 && written.load() + amount > limit) {
        ++refused;
        return SQLITE_FULL;
    }
    written += amount;
    return SQLITE_OK;
}

}  // namespace

void RegisterBudgetVfs() {
    testing_support::VfsHooks hooks;
    hooks.beforeWrite = DrawOnBudget;
    testing_support::RegisterPassThroughVfs(kBudgetVfs, hooks);
}

void SetWriteBudget(std::int64_t bytes) {
    written = 0;
    refused = 0;
    budget = bytes;
}

std::int64_t BytesWritten() { return written.load(); }
std::int64_t WritesRefused() { return refused.load(); }

}  // namespace save_tests

// The full-disk VFS: a pass-through to the default VFS whose writes draw on a byte budget.
#include "save/budget_vfs.h"

#include <sqlite3.h>

#include <atomic>

namespace save_tests {
namespace {

std::atomic<std::int64_t> budget{-1};
std::atomic<std::int64_t> written{0};
std::atomic<std::int64_t> refused{0};
sqlite3_vfs* base = nullptr;

struct BudgetFile {
    sqlite3_file file;
    sqlite3_file* real;  // the default VFS's file, allocated right after this struct
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<BudgetFile*>(file)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const std::int64_t limit = budget.load();
    if (limit >= 0 && written.load() + amount > limit) {
        ++refused;
        return SQLITE_FULL;
    }
    written += amount;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }

// No memory-mapped reads or writes: every write goes through Write.
const sqlite3_io_methods kMethods = {
    2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
    SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr,
};

int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<BudgetFile*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->real->pMethods = nullptr;
    const int result = base->xOpen(base, name, wrapper->real, flags, outFlags);
    wrapper->file.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
    return result;
}

sqlite3_vfs vfs;

}  // namespace

void RegisterBudgetVfs() {
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.iVersion = base->iVersion < 3 ? base->iVersion : 3;
    vfs.szOsFile = static_cast<int>(sizeof(BudgetFile)) + base->szOsFile;
    vfs.zName = kBudgetVfs;
    vfs.pNext = nullptr;
    vfs.xOpen = Open;
    // Everything else (delete, access, full path names, time, randomness) is the default VFS's,
    // with its own pAppData kept.
    sqlite3_vfs_register(&vfs, 0);
}

void SetWriteBudget(std::int64_t bytes) {
    written = 0;
    refused = 0;
    budget = bytes;
}

std::int64_t BytesWritten() { return written.load(); }
std::int64_t WritesRefused() { return refused.load(); }

}  // namespace save_tests

// The pass-through VFS: every file of it wraps a file of the default VFS, allocated right after
// the wrapper, and carries its VFS's hooks.
#include "support/pass_through_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace testing_support {
namespace {

struct ShimVfs {
    // Open casts the sqlite3_vfs pointer SQLite passes back to ShimVfs, which holds only while vfs
    // stays the first member.
    sqlite3_vfs vfs;  // first, so that SQLite's pointer to it is a pointer to the whole
    sqlite3_vfs* base = nullptr;
    VfsHooks hooks;
};

// SQLite allocates szOsFile bytes for each file and hands them out as an sqlite3_file, so file
// must stay the first member. The default VFS's own file lies in the same block, right behind this
// struct, and needs no allocation or freeing of its own.
struct ShimFile {
    sqlite3_file file;
    sqlite3_file* real;
    const VfsHooks* hooks;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }
const VfsHooks& Hooks(sqlite3_file* file) { return *reinterpret_cast<ShimFile*>(file)->hooks; }

// A real file without methods was not opened, so there is nothing to pass on and the close
// succeeds.
int Close(sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // A hook left null means a plain pass through. A refusal returns before xWrite, so the real
    // file is left untouched.
    if (Hooks(f).beforeWrite) {
        if (const int refused = Hooks(f).beforeWrite(amount); refused != SQLITE_OK) return refused;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    // The hook returns nothing, so unlike a write, a sync cannot be refused here.
    if (Hooks(f).beforeSync) Hooks(f).beforeSync();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The four shared memory calls belong to version 2 of the method table; SQLite uses them for the
// index of a write-ahead log.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }

// Version 2: no xFetch/xUnfetch, so nothing is written through a memory map.
const sqlite3_io_methods kMethods = {
    2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
    SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const auto* shim = reinterpret_cast<const ShimVfs*>(vfs);
    auto* wrapper = reinterpret_cast<ShimFile*>(file);
    // The first byte behind the wrapper. With 8-byte pointers ShimFile takes 24 bytes, so the real
    // file starts 24 bytes into the block, in the room that szOsFile adds for it.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // Cleared first so that, if xOpen fails before setting it, the test below reads null and not
    // leftover memory.
    wrapper->real->pMethods = nullptr;
    // Points into the ShimVfs, which is kept for the life of the process and so outlives its
    // files.
    wrapper->hooks = &shim->hooks;
    const int result = shim->base->xOpen(shim->base, name, wrapper->real, flags, outFlags);
    // SQLite calls xClose after a failed open too if pMethods is set. The wrapper therefore gets
    // methods exactly when the real file has them, and a half-opened real file is still closed.
    wrapper->file.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
    return result;
}

}  // namespace

void RegisterPassThroughVfs(const char* name, const VfsHooks& hooks) {
    // Registered VFSes live as long as the process.
    static std::mutex mutex;
    // SQLite and open files keep addresses inside each ShimVfs. Holding them by unique_ptr lets
    // the vector grow without moving them.
    static std::vector<std::unique_ptr<ShimVfs>> registered;
    const std::lock_guard<std::mutex> lock(mutex);
    for (const auto& shim : registered) {
        if (std::strcmp(shim->vfs.zName, name) == 0) return;
    }
    auto shim = std::make_unique<ShimVfs>();
    // A null name asks for the default VFS. Shims are registered as non-default, so a later call
    // does not wrap an earlier shim because of this function.
    shim->base = sqlite3_vfs_find(nullptr);
    shim->hooks = hooks;
    shim->vfs = *shim->base;
    // Declares no more than the fields up to version 3: a base of version 2 stays 2, one of
    // version 4 would become 3.
    shim->vfs.iVersion = shim->base->iVersion < 3 ? shim->base->iVersion : 3;
    // Room for the wrapper and the real file together; Open relies on this sum.
    shim->vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + shim->base->szOsFile;
    // Only the pointer is stored, so the name must stay valid as long as the process, as a string
    // literal does.
    shim->vfs.zName = name;
    // The copied link belongs to the base's place in SQLite's list, not to this VFS.
    shim->vfs.pNext = nullptr;
    shim->vfs.xOpen = Open;
    sqlite3_vfs_register(&shim->vfs, 0);
    registered.push_back(std::move(shim));
}

}  // namespace testing_support

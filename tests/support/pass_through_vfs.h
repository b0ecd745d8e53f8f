// A SQLite VFS over the default one that passes every call through, with hooks on the calls the
// tests and benchmarks watch: the full-disk VFS of the save tests refuses writes past a byte
// budget, the benchmark counts syncs by thread. Each VFS is registered once under its own name;
// everything but opening files (deleting, access, full path names, time, randomness) is the
// default VFS's own, with its own pAppData kept. No memory-mapped reads or writes: every write
// goes through the hook.
#pragma once

namespace testing_support {

struct VfsHooks {
    // Before a write of `amount` bytes to any file of the VFS; a result other than SQLITE_OK is
    // returned instead of writing (SQLITE_FULL for a full disk).
    int (*beforeWrite)(int amount) = nullptr;
    // Before each sync reaches the disk, on the thread that asks for it.
    void (*beforeSync)() = nullptr;
};

// Registers the VFS under the name (not the default). A name already registered by this call
// keeps the hooks it was first given.
void RegisterPassThroughVfs(const char* name, const VfsHooks& hooks);

}  // namespace testing_support

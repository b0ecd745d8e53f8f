// Where the store's disk flushes happen: levels of writes with the checkpointer kept busy and
// a quiet spell between levels (when the log, grown past its restart size, is started over),
// through a VFS that counts every sync by the thread that asks for it. Counters: the syncs on
// the thread that writes (the frame's thread) and on every other thread (the store's
// background threads), and the log restarts. The goal is none on the frame's thread.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <stdlib.h>

#include "platform/store/key_value_store.h"
#include "platform/store/wal_checkpointer.h"

namespace {

constexpr const char* kCountingVfs = "sync-count";
std::atomic<long long> frameSyncs{0};
std::atomic<long long> otherSyncs{0};
std::thread::id frameThread;
sqlite3_vfs* base = nullptr;

struct CountingFile {
    sqlite3_file file;
    sqlite3_file* real;  // the default VFS's file, allocated right after this struct
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    ++(std::this_thread::get_id() == frameThread ? frameSyncs : otherSyncs);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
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

const sqlite3_io_methods kMethods = {
    2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl,
    SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr,
};

int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<CountingFile*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->real->pMethods = nullptr;
    const int result = base->xOpen(base, name, wrapper->real, flags, outFlags);
    wrapper->file.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
    return result;
}

void RegisterCountingVfs() {
    static sqlite3_vfs vfs;
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.iVersion = base->iVersion < 3 ? base->iVersion : 3;
    vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + base->szOsFile;
    vfs.zName = kCountingVfs;
    vfs.pNext = nullptr;
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 0);
}

void SyncsPerThread(benchmark::State& state) {
    RegisterCountingVfs();
    frameThread = std::this_thread::get_id();
    std::string pattern = (std::filesystem::temp_directory_path() / "featherfall-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    const std::filesystem::path folder = pattern;
    engine::StoreOptions options;
    options.checkpointInterval = std::chrono::milliseconds(1);
    options.vfs = kCountingVfs;
    frameSyncs = 0;
    otherSyncs = 0;
    long long writes = 0;
    {
        engine::StoreOpening opening = engine::KeyValueStore::Open(folder, options);
        if (!opening.store) throw std::runtime_error(opening.error);
        // Opening may set the log up; only the level's writes count.
        frameSyncs = 0;
        otherSyncs = 0;
        for (auto _ : state) {
            for (int i = 0; i < 5000; ++i) {
                benchmark::DoNotOptimize(opening.store->WriteText(i % 2 ? "CurrentTime" : "KilledPigeon", std::to_string(i)));
                ++writes;
                // A frame's pause now and then, so that the checkpointer restarts the log meanwhile.
                if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Between levels: the store is quiet long enough for the log to start over.
            std::this_thread::sleep_for(engine::WalCheckpointer::kQuietTime * 2);
        }
        state.counters["frame_thread_syncs"] = static_cast<double>(frameSyncs.load());
        state.counters["background_syncs"] = static_cast<double>(otherSyncs.load());
        state.counters["checkpoints"] = static_cast<double>(opening.store->CheckpointPasses());
        state.counters["log_restarts"] = static_cast<double>(opening.store->LogRestarts());
    }
    state.SetItemsProcessed(writes);
    std::filesystem::remove_all(folder);
}
BENCHMARK(SyncsPerThread)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

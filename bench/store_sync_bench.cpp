// Where the store's disk flushes happen: levels of writes with the checkpointer kept busy and
// a quiet spell between levels (when the log, grown past its restart size, is started over),
// through a VFS that counts every sync by the thread that asks for it. Counters: the syncs on
// the thread that writes (the frame's thread) and on every other thread (the store's
// background threads), and the log restarts. The goal is none on the frame's thread.
//
// The store's key file is no SQLite file, so its flushes never pass the VFS: this program also
// counts every fsync and fdatasync of the process by thread, whichever file and library asks
// (it defines both calls itself and hands each on to the C library's), and a first sign-in on
// a fresh store (the token sealed under a key made for it, the identity stored as one group)
// is counted that way too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <stdlib.h>

#include "platform/store/key_value_store.h"
#include "platform/store/wal_checkpointer.h"
#include "support/pass_through_vfs.h"

namespace {

constexpr const char* kCountingVfs = "sync-count";
std::atomic<long long> frameSyncs{0};
std::atomic<long long> otherSyncs{0};
std::thread::id frameThread;

void CountSync() { ++(std::this_thread::get_id() == frameThread ? frameSyncs : otherSyncs); }

// Every fsync and fdatasync of the process, by thread.
std::atomic<long long> frameFileSyncs{0};
std::atomic<long long> otherFileSyncs{0};

void CountFileSync() { ++(std::this_thread::get_id() == frameThread ? frameFileSyncs : otherFileSyncs); }

template <typename Call>
Call NextDefinition(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

void RegisterCountingVfs() {
    testing_support::VfsHooks hooks;
    hooks.beforeSync = CountSync;
    testing_support::RegisterPassThroughVfs(kCountingVfs, hooks);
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
    frameFileSyncs = 0;
    otherFileSyncs = 0;
    long long writes = 0;
    {
        engine::StoreOpening opening = engine::KeyValueStore::Open(folder, options);
        if (!opening.store) throw std::runtime_error(opening.error);
        // Opening may set the log up; only the level's writes count.
        frameSyncs = 0;
        otherSyncs = 0;
        frameFileSyncs = 0;
        otherFileSyncs = 0;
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
        state.counters["frame_thread_file_syncs"] = static_cast<double>(frameFileSyncs.load());
        state.counters["background_file_syncs"] = static_cast<double>(otherFileSyncs.load());
        state.counters["checkpoints"] = static_cast<double>(opening.store->CheckpointPasses());
        state.counters["log_restarts"] = static_cast<double>(opening.store->LogRestarts());
    }
    state.SetItemsProcessed(writes);
    std::filesystem::remove_all(folder);
}
BENCHMARK(SyncsPerThread)->Iterations(3)->Unit(benchmark::kMillisecond);

// A player's first sign-in on a fresh store: the store opens (its key is made then), the menu
// runs while the sign-in's exchange is under way, then the answer's identity is stored as the
// game stores it, the token sealed. Counters: syncs of the frame's thread while opening (the
// log's first frame, before any game frame) and after it, and of the background threads, and
// the worst time of the identity's store.
void FirstSignInSyncs(benchmark::State& state) {
    RegisterCountingVfs();
    frameThread = std::this_thread::get_id();
    long long openingFileSyncs = 0;
    long long signInFileSyncs = 0;
    long long signInVfsSyncs = 0;
    long long backgroundFileSyncs = 0;
    double worstStoreMicros = 0;
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "featherfall-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        const std::filesystem::path folder = pattern;
        engine::StoreOptions options;
        options.vfs = kCountingVfs;
        frameFileSyncs = 0;
        otherFileSyncs = 0;
        {
            engine::StoreOpening opening = engine::KeyValueStore::Open(folder, options);
            if (!opening.store) throw std::runtime_error(opening.error);
            openingFileSyncs += frameFileSyncs.exchange(0);
            frameSyncs = 0;
            // The sign-in's exchange with the server takes longer than this.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            engine::KeyValueStore& store = *opening.store;
            const auto start = std::chrono::steady_clock::now();
            bool kept = store.Begin();
            kept = store.WriteSecret("ApiToken", "tok-3f9a1c7e5b2d4e8f9a0b1c2d3e4f5a6b") && kept;
            for (const char* key : {"Uuid", "Username", "Email", "Mobile", "PlayerScore", "PasswordCheck"}) {
                kept = store.WriteText(key, std::string(key) + "-of-the-player") && kept;
            }
            kept = store.WriteText("IsLogin", "1") && kept;
            kept = store.WriteInt("TotalApplicationRun", 4) && kept;
            kept = store.Commit() && kept;
            const double micros =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (!kept) throw std::runtime_error("the sign-in was not stored");
            worstStoreMicros = std::max(worstStoreMicros, micros);
            // The menu goes on; the background flushes what the sign-in wrote.
            std::this_thread::sleep_for(engine::WalCheckpointer::kQuietTime * 2);
            signInFileSyncs += frameFileSyncs.load();
            signInVfsSyncs += frameSyncs.load();
            backgroundFileSyncs += otherFileSyncs.load();
        }
        std::filesystem::remove_all(folder);
    }
    state.counters["opening_frame_thread_file_syncs"] = static_cast<double>(openingFileSyncs);
    state.counters["sign_in_frame_thread_file_syncs"] = static_cast<double>(signInFileSyncs);
    state.counters["sign_in_frame_thread_syncs"] = static_cast<double>(signInVfsSyncs);
    state.counters["background_file_syncs"] = static_cast<double>(backgroundFileSyncs);
    state.counters["worst_sign_in_store_us"] = worstStoreMicros;
}
BENCHMARK(FirstSignInSyncs)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

// This program's own fsync and fdatasync, which count the call and make it.
extern "C" int fsync(int fd) {
    static const auto next = NextDefinition<int (*)(int)>("fsync");
    CountFileSync();
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto next = NextDefinition<int (*)(int)>("fdatasync");
    CountFileSync();
    return next(fd);
}

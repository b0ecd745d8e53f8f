// Where the store's disk flushes happen: levels of writes with the checkpointer kept busy and
// a quiet spell between levels (when the log, grown past its restart size, is started over),
// through a VFS that counts every sync by the thread that asks for it. Counters: the syncs on
// the thread that writes (the frame's thread) and on every other thread (the store's
// background threads), and the log restarts. The goal is none on the frame's thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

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

// The persistent store's speed: a text read and a text write against an in-memory map, and the
// worst single write over levels of writes while the background checkpoints run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>

#include <stdlib.h>
#include <sys/resource.h>

#include "platform/store/key_value_store.h"
#include "platform/store/wal_checkpointer.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    explicit BenchStore(std::chrono::milliseconds checkpointInterval =
                            engine::KeyValueStore::kCheckpointInterval) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "featherfall-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        engine::StoreOpening opening = engine::KeyValueStore::Open(folder_, checkpointInterval);
        if (!opening.store) throw std::runtime_error(opening.error);
        store_ = std::move(opening.store);
    }
    ~BenchStore() {
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    engine::KeyValueStore& operator*() { return *store_; }
    engine::KeyValueStore* operator->() { return store_.get(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::KeyValueStore> store_;
};

// A gun inventory document of the size the game keeps.
std::string GunsDocument(int ammo) {
    std::string text = R"({"AllGuns":[)";
    for (const char* type : {"tirkaman", "colt", "shotgun", "ak47", "m4"}) {
        if (text.back() == '}') text += ',';
        text += R"({"type":")" + std::string(type) + R"(","defaultAmmo":")" + std::to_string(ammo) +
                R"(","state":"open","price":"300","GunUnlockGroup":"0","newAmmoPrice":"50"})";
    }
    return text + "]}";
}

void StoreReadText(benchmark::State& state) {
    BenchStore store;
    store->WriteText("PlayerCoin", "1250");
    for (auto _ : state) benchmark::DoNotOptimize(store->ReadText("PlayerCoin"));
}
BENCHMARK(StoreReadText);

void MapReadText(benchmark::State& state) {
    std::unordered_map<std::string, std::string> map{{"PlayerCoin", "1250"}};
    for (auto _ : state) {
        const auto found = map.find("PlayerCoin");
        std::string value = found == map.end() ? std::string() : found->second;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(MapReadText);

void StoreWriteText(benchmark::State& state) {
    BenchStore store;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->WriteText("CurrentTime", std::to_string(++i % 120)));
}
BENCHMARK(StoreWriteText);

void MapWriteText(benchmark::State& state) {
    std::unordered_map<std::string, std::string> map;
    int i = 0;
    for (auto _ : state) {
        map["CurrentTime"] = std::to_string(++i % 120);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(MapWriteText);

// Levels of writes: the countdown, kills and level score as the controller stores them, and
// the gun document rewritten on every shot, 2,000 writes a level, one level an iteration; between
// levels the store is quiet (the result panel, the menus) for twice the checkpointer's quiet time
// (not timed), as the game is. Counters: the worst and the mean single write over every level's
// writes, the first level included; goal: worst under 200 us. The writes over the goal are
// counted by what the thread's own switch counts say happened during them: it waited (slept on a
// lock or the disk), it was preempted, or neither (interrupts, or the host taking the processor);
// and apart, those that read from the disk (a page of the log the kernel had taken back).
// Argument: the checkpoint interval in milliseconds (1 keeps the checkpointer busy throughout).
void LevelOfWrites(benchmark::State& state) {
    constexpr int kWrites = 2000;
    constexpr double kGoalMicros = 200.0;
    BenchStore store(std::chrono::milliseconds(state.range(0)));
    const char* counters[] = {"CurrentTime", "KilledPigeon", "KilledCrow", "CurrentLevelScore"};
    double worstMicros = 0.0;
    double totalMicros = 0.0;
    long long writes = 0;
    long long overWaited = 0;
    long long overPreempted = 0;
    long long overOther = 0;
    long long overRead = 0;
    bool first = true;
    for (auto _ : state) {
        if (!first) {
            state.PauseTiming();
            std::this_thread::sleep_for(engine::WalCheckpointer::kQuietTime * 2);
            state.ResumeTiming();
        }
        first = false;
        for (int i = 0; i < kWrites; ++i) {
            const bool shot = i % 3 == 0;
            const std::string value = shot ? GunsDocument(1000 - i % 1000) : std::to_string(i);
            rusage before {};
            ::getrusage(RUSAGE_THREAD, &before);
            const auto start = std::chrono::steady_clock::now();
            const bool written = shot ? store->WriteText("GunsInfo", value)
                                      : store->WriteText(counters[i % 4], value);
            const double micros = std::chrono::duration<double, std::micro>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
            benchmark::DoNotOptimize(written);
            if (micros > kGoalMicros) {
                rusage after {};
                ::getrusage(RUSAGE_THREAD, &after);
                if (after.ru_inblock > before.ru_inblock) ++overRead;
                if (after.ru_nvcsw > before.ru_nvcsw) {
                    ++overWaited;
                } else if (after.ru_nivcsw > before.ru_nivcsw) {
                    ++overPreempted;
                } else {
                    ++overOther;
                }
            }
            worstMicros = std::max(worstMicros, micros);
            totalMicros += micros;
            ++writes;
        }
    }
    state.counters["worst_write_us"] = worstMicros;
    state.counters["goal_worst_us"] = kGoalMicros;
    state.counters["over_goal_waited"] = static_cast<double>(overWaited);
    state.counters["over_goal_preempted"] = static_cast<double>(overPreempted);
    state.counters["over_goal_other"] = static_cast<double>(overOther);
    state.counters["over_goal_read_disk"] = static_cast<double>(overRead);
    state.counters["mean_write_us"] = writes ? totalMicros / static_cast<double>(writes) : 0.0;
    state.counters["checkpoints"] = static_cast<double>(store->CheckpointPasses());
    state.counters["log_restarts"] = static_cast<double>(store->LogRestarts());
    state.SetItemsProcessed(writes);
}
BENCHMARK(LevelOfWrites)->Arg(2000)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

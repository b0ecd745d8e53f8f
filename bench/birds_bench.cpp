// The frame cost of the busiest level: group 3, level 14, with every bird kind flying, eagles
// hunting and award boxes falling, played by the real game for its two minutes at 60 frames per
// second. Nobody shoots, so every bird stays up and the pools stay full.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "birds/busy_level_run.h"
#include "platform/core/log.h"
#include "support/temp_store.h"

namespace {

void BM_BusyLevelTwoMinutes(benchmark::State& state) {
    engine::Debug::SetQuiet(true);
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder / "data");
        std::string error;
        std::unique_ptr<birds_test::BusyLevel> run = birds_test::BusyLevel::Start(folder / "data", 1, &error);
        if (!run) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        for (int frame = 0; frame < 120 * 60 && !run->finished(); ++frame) {
            run->Step();
            ++frames;
        }
        state.PauseTiming();
        run->Close();
        state.ResumeTiming();
    }
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
    std::filesystem::remove_all(folder);
    engine::Debug::SetQuiet(false);
}

}  // namespace

BENCHMARK(BM_BusyLevelTwoMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

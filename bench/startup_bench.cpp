// Start-up to the first headless frame: the store opened, the content read, the engine started
// in the menu scene and its first frame stepped, as the headless game does it, beside the goal
// of 10 ms. The data folder is the one a previous start made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "game/game_session.h"
#include "platform/core/log.h"
#include "support/temp_store.h"

namespace {

constexpr double kGoalMilliseconds = 10.0;

void BM_StartUpToFirstFrame(benchmark::State& state) {
    engine::Debug::SetQuiet(true);
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string data = (folder / "data").string();
    std::string error;
    // The first start makes the store; the timed ones find it.
    if (auto first = GameSession::Start(SessionSettings{data, 1}, &error)) first->Close();
    double best = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<GameSession> session = GameSession::Start(SessionSettings{data, 1}, &error);
        if (!session) {
            state.SkipWithError(error.c_str());
            break;
        }
        session->engine().Step(1.0 / 60.0);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (best == 0.0 || ms < best) best = ms;
        state.PauseTiming();
        session->Close();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["best_ms"] = best;
    state.counters["goal_ms"] = kGoalMilliseconds;
    std::filesystem::remove_all(folder);
    engine::Debug::SetQuiet(false);
}

}  // namespace

BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

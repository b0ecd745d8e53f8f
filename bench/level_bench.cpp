// The frame cost of a headless level: the real scenes, store and content, one level played
// for a minute of game time at 60 frames per second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/game_session.h"
#include "game/mission_start.h"
#include "platform/core/time.h"
#include "platform/core/log.h"
#include "support/offline_server.h"
#include "support/temp_store.h"

namespace {

void BM_HeadlessLevelMinute(benchmark::State& state) {
    engine::Debug::SetQuiet(true);
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        std::filesystem::remove_all(folder / "data");
        auto session = GameSession::Start(
            SessionSettings{(folder / "data").string(), 1, FF_CONTENT_DIR, testing_support::OfflineServerUrl()}, &error);
        if (!session) {
            state.SkipWithError(error.c_str());
            break;
        }
        session->engine().Step(1.0 / 60.0);
        session->EnterLevel(LevelChoice{0, 0}, &error);
        // The player reads the mission and presses start; the minute is timed from there.
        for (int frame = 0; frame < 600 && !PressMissionStartIfShown(); ++frame) session->engine().Step(1.0 / 60.0);
        session->engine().Step(1.0 / 60.0);  // the tap arrives
        if (engine::Time::timeScale() == 0.0f) {
            state.SkipWithError("the level did not start");
            break;
        }
        state.ResumeTiming();
        for (int frame = 0; frame < 3600; ++frame) session->engine().Step(1.0 / 60.0);
        state.PauseTiming();
        session->Close();
        state.ResumeTiming();
    }
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * 3600.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(folder);
    engine::Debug::SetQuiet(false);
}

}  // namespace

BENCHMARK(BM_HeadlessLevelMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

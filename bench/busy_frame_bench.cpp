// The headless frame of the busiest level, group 3 level 14, in its steady state: the birds all
// up, the countdown running. Without the player bot, beside the goal of 15 µs a frame, with the
// allocations the frames make (every operator new on the frame's thread in the minute after ten
// seconds of warm-up, goal 0; beside it the C libraries' malloc family on the same thread, goal 0;
// the background threads' in the same minute beside them, curl's for the services' requests among
// them, since it runs on the HTTP client's network thread); with the bot, beside the goal of 1.5
// times the frame without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "allocation_count.h"
#include "birds/busy_level_run.h"
#include "game/player_bot.h"
#include "platform/core/log.h"
#include "platform/sdk/metrix.h"
#include "support/temp_store.h"

namespace {

// The frames' time on this thread's clock: time the machine gives to other work while a frame
// runs does not count, so a shared machine disturbs the figures less.
double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

constexpr int kWarmUpFrames = 600;   // ten seconds: every pool has sent its birds up
constexpr int kTimedFrames = 3600;   // the next minute
constexpr double kFrameGoalMicroseconds = 15.0;
constexpr double kBotGoalRatio = 1.5;

struct Minute {
    double frameMicroseconds = 0.0;
    long long allocations = 0;  // the frame's thread's operator new
    long long cAllocations = 0;  // the frame's thread's malloc family, operator new apart
    long long framesThatAllocate = 0;  // either kind
    long long otherThreadsAllocations = 0;  // the store's background threads, the HTTP client's network thread
    long long otherThreadsCAllocations = 0;
    int frames = 0;
};

// One level from a fresh data folder; null when it cannot start.
std::unique_ptr<birds_test::BusyLevel> Open(const std::filesystem::path& folder, bool bot, std::string* error) {
    std::filesystem::remove_all(folder);
    std::unique_ptr<birds_test::BusyLevel> run = birds_test::BusyLevel::Start(folder, 1, error);
    if (run && bot) PlayerBot::Attach(run->engine());
    return run;
}

Minute Play(birds_test::BusyLevel& run) {
    for (int i = 0; i < kWarmUpFrames && !run.finished(); ++i) run.Step();
    Minute minute;
    const long long startAllocations = bench_support::AllocationCountOnThisThread();
    const long long startAll = bench_support::AllocationCount();
    const long long startCAllocations = bench_support::CAllocationCountOnThisThread();
    const long long startCAll = bench_support::CAllocationCount();
    const double start = ThreadMicroseconds();
    for (; minute.frames < kTimedFrames && !run.finished(); ++minute.frames) {
        const long long before = bench_support::AllocationCountOnThisThread();
        const long long cBefore = bench_support::CAllocationCountOnThisThread();
        run.Step();
        if (bench_support::AllocationCountOnThisThread() != before ||
            bench_support::CAllocationCountOnThisThread() != cBefore)
            ++minute.framesThatAllocate;
    }
    const double end = ThreadMicroseconds();
    minute.allocations = bench_support::AllocationCountOnThisThread() - startAllocations;
    minute.otherThreadsAllocations = bench_support::AllocationCount() - startAll - minute.allocations;
    minute.cAllocations = bench_support::CAllocationCountOnThisThread() - startCAllocations;
    minute.otherThreadsCAllocations = bench_support::CAllocationCount() - startCAll - minute.cAllocations;
    minute.frameMicroseconds = (end - start) / std::max(minute.frames, 1);
    return minute;
}

void BM_BusyLevelFrame(benchmark::State& state) {
    engine::Debug::SetQuiet(true);
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    Minute best;
    Minute bestBot;
    // Allocations are counted in every run without the bot, the worst shown: the first run is a
    // fresh process's first level, the later ones find the routines' memory already grown.
    long long mostAllocations = 0;
    long long mostCAllocations = 0;
    long long mostFramesThatAllocate = 0;
    long long mostOtherThreads = 0;
    long long mostOtherThreadsC = 0;
    for (auto _ : state) {
        std::string error;
        for (bool bot : {false, true}) {
            std::unique_ptr<birds_test::BusyLevel> run = Open(folder / "data", bot, &error);
            if (!run) break;
            const Minute minute = Play(*run);
            run->Close();
            if (!bot) {
                mostAllocations = std::max(mostAllocations, minute.allocations);
                mostCAllocations = std::max(mostCAllocations, minute.cAllocations);
                mostFramesThatAllocate = std::max(mostFramesThatAllocate, minute.framesThatAllocate);
                mostOtherThreads = std::max(mostOtherThreads, minute.otherThreadsAllocations);
                mostOtherThreadsC = std::max(mostOtherThreadsC, minute.otherThreadsCAllocations);
            }
            Minute& kept = bot ? bestBot : best;
            if (kept.frames == 0 || minute.frameMicroseconds < kept.frameMicroseconds) kept = minute;
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["frame_us"] = best.frameMicroseconds;
    state.counters["goal_us"] = kFrameGoalMicroseconds;
    state.counters["allocs_per_frame"] = static_cast<double>(mostAllocations) / std::max(best.frames, 1);
    state.counters["c_allocs_per_frame"] = static_cast<double>(mostCAllocations) / std::max(best.frames, 1);
    state.counters["allocs_goal"] = 0;
    state.counters["frames_allocating"] = static_cast<double>(mostFramesThatAllocate);
    state.counters["other_threads_allocs"] = static_cast<double>(mostOtherThreads);
    state.counters["other_threads_c_allocs"] = static_cast<double>(mostOtherThreadsC);
    state.counters["frames"] = best.frames;
    state.counters["bot_frame_us"] = bestBot.frameMicroseconds;
    state.counters["bot_ratio"] = bestBot.frameMicroseconds / best.frameMicroseconds;
    state.counters["bot_goal_ratio"] = kBotGoalRatio;
    std::filesystem::remove_all(folder);
    engine::Debug::SetQuiet(false);
}

// The same minute without the bot for a player with an analytics event waiting and the game
// server away: the upload is tried, and fails, every 30 s. Allocations only, the worst run.
void BM_BusyLevelAnalyticsWaiting(benchmark::State& state) {
    engine::Debug::SetQuiet(true);
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    Minute worst;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<birds_test::BusyLevel> run = Open(folder / "data", false, &error);
        if (!run) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::sdk::Metrix::Current().newEvent("ClickOnCrowLevel");
        const Minute minute = Play(*run);
        run->Close();
        if (minute.allocations + minute.cAllocations >= worst.allocations + worst.cAllocations) worst = minute;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(worst.allocations) / std::max(worst.frames, 1);
    state.counters["c_allocs_per_frame"] = static_cast<double>(worst.cAllocations) / std::max(worst.frames, 1);
    state.counters["allocs_goal"] = 0;
    state.counters["frames_allocating"] = static_cast<double>(worst.framesThatAllocate);
    state.counters["other_threads_allocs"] = static_cast<double>(worst.otherThreadsAllocations);
    state.counters["other_threads_c_allocs"] = static_cast<double>(worst.otherThreadsCAllocations);
    state.counters["frames"] = worst.frames;
    std::filesystem::remove_all(folder);
    engine::Debug::SetQuiet(false);
}

}  // namespace

// The quickest of three runs of each: the machine may be shared.
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BusyLevelAnalyticsWaiting)->Unit(benchmark::kMillisecond)->Iterations(2);

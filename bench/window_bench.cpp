// The window's frame beside the least a frame can cost: under Xvfb with Mesa's software
// renderer, the game's own benchmark run (--bench-frames: the busiest level played by the bot in
// a 1280x720 window) and then a minimal OpenGL loop (featherfall_gl_loop) with the same window
// size, object count and frame count, one after the other in the same run. Goals: the game's
// median within 2 times the loop's, and its slowest 1% within 2 times its own median. On a
// shared machine one pair says little, so three pairs run one after the other; the figures are
// those of the pair with the middle ratio, beside the lowest and highest ratio.
// The game swaps on a thread of its own while its next frame is put together, so its frame
// time is the time between successive swaps (from the frame's start when that came later),
// which is the pace a player sees; the loop's is from its frame's start to its swap, which for
// a loop that does nothing else is the same thing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/virtual_display.h"
#include "support/run_game.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 600;
constexpr int kPairs = 3;

struct FrameFigures {
    double median = 0.0;
    double p99 = 0.0;
};

std::optional<FrameFigures> Figures(const std::string& line) {
    static const std::regex pattern(R"(median ([0-9.]+) ms p99 ([0-9.]+) ms)");
    std::smatch m;
    if (!std::regex_search(line, m, pattern)) return std::nullopt;
    return FrameFigures{std::stod(m[1].str()), std::stod(m[2].str())};
}

struct Pair {
    FrameFigures game;
    FrameFigures loop;
    double objects = 0.0;
    double drawCalls = 0.0;
    double ratio() const { return loop.median > 0.0 ? game.median / loop.median : 0.0; }
};

// The game's run, then the loop's with the game's object count; nothing with the reason when
// either fails.
std::optional<Pair> RunPair(std::string* error) {
    const testing_support::GameRun run =
        testing_support::RunGame({"--bench-frames", std::to_string(kFrames), "--seed", "3"});
    const std::string line = run.LastLine();
    const std::optional<FrameFigures> g = Figures(line);
    std::smatch m;
    static const std::regex drawn(R"(, ([0-9]+) objects and [0-9]+ birds drawn in the last frame with ([0-9]+) world draw calls)");
    if (run.exitCode != 0 || !g || !std::regex_search(line, m, drawn)) {
        *error = "the game's run failed: " + line + run.err.substr(run.err.size() > 500 ? run.err.size() - 500 : 0);
        return std::nullopt;
    }
    Pair pair;
    pair.game = *g;
    pair.objects = std::stod(m[1].str());
    pair.drawCalls = std::stod(m[2].str());
    const testing_support::GameRun reference = testing_support::RunProgram(
        FF_GL_LOOP_BINARY, {std::to_string(kWidth), std::to_string(kHeight), m[1].str(), std::to_string(kFrames)});
    const std::optional<FrameFigures> r = Figures(reference.LastLine());
    if (reference.exitCode != 0 || !r) {
        *error = "the reference loop failed: " + reference.err;
        return std::nullopt;
    }
    pair.loop = *r;
    return pair;
}

void BM_WindowFrame(benchmark::State& state) {
    app_tests::VirtualDisplay display;
    std::string error;
    if (!display.StartForGame(kWidth, kHeight, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Pair> pairs;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const std::optional<Pair> pair = RunPair(&error);
            if (!pair) {
                state.SkipWithError(error.c_str());
                return;
            }
            pairs.push_back(*pair);
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.ratio() < b.ratio(); });
    const Pair& middle = pairs[pairs.size() / 2];
    state.counters["median_ms"] = middle.game.median;
    state.counters["p99_ms"] = middle.game.p99;
    state.counters["ref_median_ms"] = middle.loop.median;
    state.counters["ratio"] = middle.ratio();
    state.counters["ratio_lowest"] = pairs.front().ratio();
    state.counters["ratio_highest"] = pairs.back().ratio();
    state.counters["goal_ratio"] = 2.0;
    state.counters["p99_over_median"] = middle.game.median > 0.0 ? middle.game.p99 / middle.game.median : 0.0;
    state.counters["goal_p99_over_median"] = 2.0;
    state.counters["objects"] = middle.objects;
    state.counters["world_draw_calls"] = middle.drawCalls;
}

}  // namespace

BENCHMARK(BM_WindowFrame)->Unit(benchmark::kSecond)->Iterations(1);

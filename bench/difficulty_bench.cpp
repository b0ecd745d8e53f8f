// The difficulty curve: every level played once by the casual and once by the skilled bot
// (seed 1), printed as a table of the targets and what each brought down, with the wins per
// group. The time is that of the whole table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "kinds/bird_table.h"
#include "support/level_trials.h"

namespace {

// Each kind by the first letter of its name in the bird table.
std::string Counts(const std::array<int, kBirdKinds>& counts, const std::array<int, kBirdKinds>& targets) {
    std::string text;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (targets[k] == 0) continue;
        text += (text.empty() ? "" : " ") + std::string(1, kBirdTable[k].name[0]) + std::to_string(counts[k]);
    }
    return text;
}

void BM_EveryLevelByEachSkill(benchmark::State& state) {
    const std::vector<BotSkill> skills{BotSkill::casual, BotSkill::skilled};
    const std::vector<LevelTrial> trials = testing_support::EveryLevelWith(skills);
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<LevelTrialResult> results;
    for (auto _ : state) results = testing_support::PlayLevelTrials(trials, 1, workers);

    std::printf("\nlevel  targets (p pigeon, c crow, s seagull, e eagle)   casual                   skilled\n");
    std::array<std::array<int, 2>, 4> wins{};
    for (size_t i = 0; i < trials.size(); i += skills.size()) {
        const LevelTrial& trial = trials[i];
        std::string line = std::to_string(trial.level.group) + ":" + std::to_string(trial.level.level);
        line.resize(7, ' ');
        std::string targets = Counts(results[i].targets, results[i].targets);
        targets.resize(48, ' ');
        line += targets;
        for (size_t s = 0; s < skills.size(); ++s) {
            const LevelTrialResult& r = results[i + s];
            std::string cell = r.error.empty() ? std::string(r.won ? "won  " : "lost ") + Counts(r.killed, r.targets)
                                               : "error: " + r.error;
            cell.resize(25, ' ');
            line += cell;
            if (r.won) ++wins[static_cast<size_t>(trial.level.group)][s];
        }
        std::printf("%s\n", line.c_str());
    }
    for (size_t g = 0; g < wins.size(); ++g) {
        std::printf("group %zu: casual won %d of 15, skilled won %d of 15\n", g, wins[g][0], wins[g][1]);
        state.counters["casual_wins_g" + std::to_string(g)] = wins[g][0];
        state.counters["skilled_wins_g" + std::to_string(g)] = wins[g][1];
    }
}

}  // namespace

BENCHMARK(BM_EveryLevelByEachSkill)->Unit(benchmark::kSecond)->Iterations(1);

// Many level trials at once: each is played by the bot in a child process of its own (the
// engine and store belong to a process), a few at a time, and the results come back in order.
#pragma once

#include <vector>

#include "game/level_trial.h"

namespace testing_support {

// Every level of the game with each of the skills, group by group.
std::vector<LevelTrial> EveryLevelWith(const std::vector<BotSkill>& skills);

// Plays the trials with the seed, at most `workers` at a time; a child that fails reports its
// error in its result. A trial that names no game server gets the refusing one (offline_server.h).
std::vector<LevelTrialResult> PlayLevelTrials(const std::vector<LevelTrial>& trials, unsigned long long seed,
                                              int workers);

}  // namespace testing_support

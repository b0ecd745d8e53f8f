// One level played by the player bot from a fresh data folder, with only that level open, as a
// measure of how hard the level is for a player of the given skill. Shared by the difficulty
// tests and the per-level benchmark.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "game/bot_skill.h"
#include "game/game_session.h"
#include "kinds/bird_table.h"

struct LevelTrial {
    LevelChoice level;
    BotSkill skill = BotSkill::skilled;
    // 0: play to the result. Above 0: stop as soon as every kind's kills reach its target times
    // this (at least the target), which settles a win, since a level that meets its targets is
    // won when its clock runs out; a loss still plays the whole clock.
    float stopWhenKillsReach = 0.0f;
    std::string serverUrl;  // empty: the game server the content names
};

struct LevelTrialResult {
    bool finished = false;          // the level reached its result
    bool won = false;
    bool stoppedEarly = false;      // ended by stopWhenKillsReach: won, with the kills so far
    std::array<int, kBirdKinds> targets{};   // in the bird table's order: pigeon, crow, seagull, eagle
    std::array<int, kBirdKinds> killed{};
    std::string error;              // why the trial could not be played
};

// Plays the trial to its result in this process (the engine and store are the process's own
// while it runs). `dataFolder` is made fresh for it.
LevelTrialResult PlayLevelTrial(const LevelTrial& trial, const std::filesystem::path& dataFolder,
                                unsigned long long seed);

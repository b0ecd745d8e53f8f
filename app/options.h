// The command line of featherfall: what to run, where the data lives, and how long.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/bot_skill.h"
#include "game/game_session.h"


struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    BotSkill skill = BotSkill::skilled;    // --autoplay=casual
    std::string dataDir;                   // empty: the user's data folder
    std::optional<LevelChoice> level;      // --level G:L
    std::optional<double> seconds;         // --seconds S of game time
    std::optional<unsigned long long> frames;  // --frames N
    double fps = 60.0;
    std::optional<unsigned long long> seed;
    std::string screenshot;                // --screenshot FILE (desktop)
    std::optional<unsigned long long> benchFrames;  // --bench-frames N (desktop)
    float sensitivity = 0.15f;             // degrees of look per pixel of mouse motion
    bool help = false;
};

struct ParsedOptions {
    GameOptions options;
    std::string error;  // empty when the arguments were good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

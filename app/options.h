// The command line of featherfall: what to run, where the data lives, and how long.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/bot_skill.h"
#include "game/game_session.h"


// A press and release of the left button at a window point (in the window's own coordinates,
// top-left origin), or at the middle of the shown element of that name, pressed before frame
// `frame` (from 0) and released before the next.
struct PointerPress {
    int x = 0;
    int y = 0;
    std::string element;  // when set, the point is found at the press
    unsigned long long frame = 0;
};

struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    BotSkill skill = BotSkill::skilled;    // --autoplay=casual
    std::string dataDir;                   // empty: the user's data folder
    std::string server;                    // --server URL; empty: the content's game server
    std::optional<LevelChoice> level;      // --level G:L
    std::optional<double> seconds;         // --seconds S of game time
    std::optional<unsigned long long> frames;  // --frames N
    double fps = 60.0;
    std::optional<unsigned long long> seed;
    std::string screenshot;                // --screenshot FILE (desktop)
    std::optional<unsigned long long> benchFrames;  // --bench-frames N (desktop)
    std::optional<float> sensitivity;      // degrees of look per pixel; unset: the stored setting
    std::vector<PointerPress> presses;     // --press X,Y@F (desktop), in the order given
    bool help = false;
    bool guest = false;                    // --guest: sign in as a guest before playing (headless)
    bool version = false;
};

struct ParsedOptions {
    GameOptions options;
    std::string error;  // empty when the arguments were good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
// "featherfall 1.0.0"
std::string VersionText();

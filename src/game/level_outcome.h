// What the front ends need to know of the level being played.
#pragma once

#include "game/game_session.h"

inline constexpr int kLevelNotStarted = -2;
// -1 while no level has ended (or none runs), 0 once lost, 1 once won; kLevelNotStarted when
// the level could not start (its counters could not be stored) and the game went back to the menu.
int LevelOutcome();
// Wins, with a score of 1, every open level before the chosen one, so that it opens (the window's
// benchmark does this in its own fresh store). Whether the chosen level is now open.
bool OpenLevelsBefore(const LevelChoice& choice);

// What the front ends need to know of the level being played.
#pragma once

#include "game/game_session.h"

// -1 while no level has ended (or none runs), 0 once lost, 1 once won.
int LevelOutcome();
// Wins, with a score of 1, every open level before the chosen one, so that it opens (the window's
// benchmark does this in its own fresh store). Whether the chosen level is now open.
bool OpenLevelsBefore(const LevelChoice& choice);

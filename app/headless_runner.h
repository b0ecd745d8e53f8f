// The headless game: the real scenes stepped in fixed frames of game time as fast as the
// machine allows, ending with a one-line JSON summary on standard output.
#pragma once

#include "options.h"

int RunHeadless(const GameOptions& options);

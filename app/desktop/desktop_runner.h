// The desktop game: the real scenes in a window, stepped in real time.
#pragma once

#include "options.h"

// Opens the window and plays until it is closed (or the asked frames have run); the exit code.
int RunDesktop(const GameOptions& options);

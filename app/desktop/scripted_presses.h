// Presses of the left button given on the command line (--press X,Y@F or NAME@F), fed into the
// window's own event queue at their frames, so a replay can walk through the menus exactly as a
// player's pointer would.
#pragma once

#include <cstdint>
#include <vector>

#include "options.h"

namespace desktop {

// Before frame `frame` (counted from 0) is stepped: moves the pointer to a press of that frame
// and pushes its button-down; a press of the frame before is released where it was pressed. A
// press naming an element goes to the middle of the shown element of that name (drawable
// pixels are `pixelScale` times window points); when none is shown it is skipped with a warning.
void PushScriptedPresses(std::vector<PointerPress>& presses, unsigned long long frame, std::uint32_t windowId,
                         float pixelScale);

}  // namespace desktop

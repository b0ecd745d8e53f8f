// The bar beside a list that holds more than its area shows: a track the list's height and a
// thumb for the part in view, so the player sees that the wheel brings up more rows.
#pragma once

#include <imgui.h>

namespace desktop {

// Draws the bar just right of the list's area [min, max] (screen pixels) when the content is
// taller than the area; `contentHeight` and `scrollOffset` in the same pixels. Nothing when
// everything fits.
void PaintListScrollbar(ImDrawList& list, ImVec2 min, ImVec2 max, float contentHeight, float scrollOffset);

}  // namespace desktop

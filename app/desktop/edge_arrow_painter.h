// The arrow at the view's edge that points to the nearest target bird: its sprite name carries
// the direction ("EdgeArrow135": 135 degrees, 0 to the right and 90 straight down).
#pragma once

#include <imgui.h>

#include <string_view>

namespace desktop {

// Paints the arrow when `name` is one; false for any other name.
bool PaintEdgeArrow(ImDrawList& list, std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint, float time);

}  // namespace desktop

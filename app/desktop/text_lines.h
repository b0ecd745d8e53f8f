// A text of the window's own drawings (advertisements), wrapped to a width, each line centred.
#pragma once

#include <imgui.h>

#include <string_view>

namespace desktop {

// Draws `text` at `size` pixels in lines no wider than `wrapWidth`, each centred on `centreX`,
// the first from `top` down, with a soft shadow when `shadow` is not transparent. Returns the
// bottom of the last line.
float DrawCentredLines(ImDrawList& list, ImFont* font, float size, std::string_view text, float centreX, float top,
                       float wrapWidth, ImU32 color, ImU32 shadow);

}  // namespace desktop

// The scrolling list's bar.
#include "desktop/list_scrollbar.h"

#include <algorithm>

namespace desktop {

void PaintListScrollbar(ImDrawList& list, ImVec2 min, ImVec2 max, float contentHeight, float scrollOffset) {
    const float height = max.y - min.y;
    // No bar when the content fits, with half a pixel allowed for rounding; past this point room
    // is above 0, so the division below is sound.
    if (height <= 0.0f || contentHeight <= height + 0.5f) return;
    const float width = std::clamp(height * 0.015f, 4.0f, 10.0f);
    const ImVec2 track0(max.x + width, min.y);
    const ImVec2 track1(max.x + 2.0f * width, max.y);
    list.AddRectFilled(track0, track1, IM_COL32(60, 50, 40, 50), width * 0.5f);
    // The thumb's share matches the visible share: 400 of 1600 gives 100. Three widths is the
    // minimum for long lists.
    const float shown = std::max(height * height / contentHeight, width * 3.0f);
    const float room = contentHeight - height;
    // Clamped, so scrolling past either end keeps the thumb on its track.
    const float top = min.y + (height - shown) * std::clamp(scrollOffset / room, 0.0f, 1.0f);
    list.AddRectFilled(ImVec2(track0.x, top), ImVec2(track1.x, top + shown), IM_COL32(140, 106, 60, 255), width * 0.5f);
}

}  // namespace desktop

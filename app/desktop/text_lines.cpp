// Wrapped, centred lines of text.
#include "desktop/text_lines.h"

#include <algorithm>

namespace desktop {

// Measures and draws each wrapped line before going on to the next, so no list of lines is kept.
// Lines step by 1.2 times the size: at size 40 three lines return top + 144. Without a font or a
// text the result is top itself.
float DrawCentredLines(ImDrawList& list, ImFont* font, float size, std::string_view text, float centreX, float top,
                       float wrapWidth, ImU32 color, ImU32 shadow) {
    if (!font || text.empty()) return top;
    const float scale = size / font->FontSize;
    const float lineHeight = size * 1.2f;
    const char* start = text.data();
    const char* end = start + text.size();
    float y = top;
    while (start < end) {
        const char* brk = font->CalcWordWrapPositionA(scale, start, end, std::max(1.0f, wrapWidth));
        // Taking at least one byte keeps the loop moving when no break fits the width.
        if (brk == start) ++brk;  // a word wider than the width
        const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, start, brk).x;
        const float x = centreX - width * 0.5f;
        if ((shadow & IM_COL32_A_MASK) != 0) {
            const float d = std::max(1.0f, size * 0.05f);
            list.AddText(font, size, ImVec2(x + d, y + d), shadow, start, brk);
        }
        list.AddText(font, size, ImVec2(x, y), color, start, brk);
        y += lineHeight;
        // Spaces at the break are dropped, or they would push the next line off its centre.
        start = brk;
        while (start < end && *start == ' ') ++start;
    }
    return y;
}

}  // namespace desktop

// Text lines and their height.
#include "platform/ui/text.h"

#include "platform/ui/text_wrap.h"

namespace engine {

std::vector<std::string_view> Text::Lines() const {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    for (;;) {
        const size_t cut = rest.find('\n');
        lines.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return lines;
}

namespace {

// A line is drawn a quarter higher than the font's size.
constexpr float kLineHeight = 1.25f;

}  // namespace

float Text::preferredHeight() const {
    return static_cast<float>(Lines().size()) * static_cast<float>(fontSize) * kLineHeight * lineSpacing;
}

float Text::preferredHeight(float width) const {
    if (!wordWrap) return preferredHeight();
    const size_t lines = WrappedLineCount(text, width, fontSize, bold());
    return static_cast<float>(lines) * static_cast<float>(fontSize) * kLineHeight * lineSpacing;
}

}  // namespace engine

// Text lines and their height.
#include "platform/ui/text.h"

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

float Text::preferredHeight() const {
    // A line is drawn a quarter higher than the font's size.
    constexpr float kLineHeight = 1.25f;
    return static_cast<float>(Lines().size()) * static_cast<float>(fontSize) * kLineHeight * lineSpacing;
}

}  // namespace engine

// Excerpts of values for messages.
#include "platform/data/text_excerpt.h"

namespace engine {

std::string Excerpt(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t counted = 0; end < text.size() && counted < characters; ++counted) {
        ++end;
        // Continuation bytes belong to the character before them.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    if (end >= text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "...";
}

}  // namespace engine

// Word wrapping by an estimated glyph width.
#include "platform/ui/text_wrap.h"

#include <algorithm>

namespace engine {

namespace {

// Each glyph at least as wide as the UI font's (DejaVu Sans) widest of its class, so that a
// line the estimate lets through always fits when drawn.
float GlyphWidth(unsigned char c, int fontSize, bool bold) {
    float em = 0.65f;  // most lower-case letters and digits (n, o, 0-9: 0.61-0.64)
    if (c == ' ') em = 0.33f;
    if (c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' || c == '!' || c == '|' || c == 'i' || c == 'j' ||
        c == 'l' || c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')') {
        em = 0.43f;
    }
    if (c >= 'A' && c <= 'Z') em = 0.8f;
    if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '%' || c == '@') em = 1.0f;
    if (c >= 0xE0) em = 1.0f;  // the first byte of a long character (CJK and others): full width
    if (bold) em *= 1.13f;
    return em * static_cast<float>(fontSize);
}

}  // namespace

float EstimatedLineWidth(std::string_view line, int fontSize, bool bold) {
    float width = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // A character of several bytes counts once, at its first byte.
        if ((c & 0xC0) == 0x80) continue;
        width += GlyphWidth(c, fontSize, bold);
    }
    return width;
}

std::string WrapToWidth(std::string_view text, float width, int fontSize, bool bold) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        std::string current;
        size_t at = 0;
        while (at < line.size()) {
            const size_t space = std::min(line.find(' ', at), line.size());
            const std::string_view word = line.substr(at, space - at);
            const std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
            if (!current.empty() && EstimatedLineWidth(candidate, fontSize, bold) > width) {
                out += current;
                out += '\n';
                current = std::string(word);
            } else {
                current = candidate;
            }
            at = space + 1;
        }
        out += current;
        if (lineEnd >= text.size()) break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

}  // namespace engine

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

// Calls `line(begin, end)` for each wrapped line of `text`, in order, without copying.
template <class LineFn>
void ForEachWrappedLine(std::string_view text, float width, int fontSize, bool bold, LineFn line) {
    const float space = GlyphWidth(' ', fontSize, bold);
    size_t lineStart = 0;
    while (true) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        // Greedy: words join the current line while it stays within the width.
        size_t begin = lineStart;
        size_t end = lineStart;
        float used = 0.0f;
        bool empty = true;
        size_t at = lineStart;
        while (at < lineEnd) {
            const size_t wordEnd = std::min(text.find(' ', at), lineEnd);
            const float word = EstimatedLineWidth(text.substr(at, wordEnd - at), fontSize, bold);
            if (!empty && used + space + word > width) {
                line(begin, end);
                begin = at;
                used = word;
            } else {
                used += empty ? word : space + word;
            }
            empty = false;
            end = wordEnd;
            at = wordEnd + 1;
        }
        line(begin, empty ? lineStart : end);
        if (lineEnd >= text.size()) break;
        lineStart = lineEnd + 1;
    }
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
    bool first = true;
    ForEachWrappedLine(text, width, fontSize, bold, [&](size_t begin, size_t end) {
        if (!first) out += '\n';
        first = false;
        out.append(text.substr(begin, end - begin));
    });
    return out;
}

size_t WrappedLineCount(std::string_view text, float width, int fontSize, bool bold) {
    size_t count = 0;
    ForEachWrappedLine(text, width, fontSize, bold, [&count](size_t, size_t) { ++count; });
    return count;
}

}  // namespace engine

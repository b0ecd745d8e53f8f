// Breaking a text into lines that fit a width, with a glyph width estimate that is on the wide
// side of the UI font's real one, so the drawn lines never need to break again. Layout can then
// size a text's area from its line count alone, headless and in the window alike.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text with line breaks put between words so that no line is wider than `width` reference
// pixels at `fontSize`; a word wider than the whole width stays on a line of its own. The
// text's own line breaks are kept.
std::string WrapToWidth(std::string_view text, float width, int fontSize, bool bold);

// The number of lines WrapToWidth makes, without making them.
size_t WrappedLineCount(std::string_view text, float width, int fontSize, bool bold);

// The estimated width of one line of text.
float EstimatedLineWidth(std::string_view line, int fontSize, bool bold);

}  // namespace engine

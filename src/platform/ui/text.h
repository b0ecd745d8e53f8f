// Text: a UI text with its size, colour, style and alignment. A line break ('\n') in the text
// starts a new line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // texts let presses through to what they label

    std::string text;
    int fontSize = 36;  // reference pixels
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    // Long lines break between words to fit the area's width (the window does the same with the
    // real glyph widths, which never take more lines than the estimate used for layout).
    bool wordWrap = false;

    bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
    // The lines of the text, split at line breaks (an empty text is one empty line).
    std::vector<std::string_view> Lines() const;
    // The height of the lines at this size, in reference pixels.
    float preferredHeight() const;
    // The same when the text is laid out in an area `width` reference pixels wide.
    float preferredHeight(float width) const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
};

}  // namespace engine

// Word wrapping for layout: where lines break, and the height a wrapped text asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/text.h"
#include "platform/ui/text_wrap.h"

namespace {

using engine::EstimatedLineWidth;
using engine::WrapToWidth;

}  // namespace

TEST(TextWrap, BreaksBetweenWordsToFitTheWidth) {
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"", 400.0f, ""},
        {"short", 400.0f, "short"},
        // At 40 px each lower-case letter is taken as 26 px and a space as 13 px.
        {"one two three four", 300.0f, "one two three\nfour"},
        {"one two three four", 200.0f, "one two\nthree\nfour"},
        {"one two three four", 100.0f, "one\ntwo\nthree\nfour"},
        // A word wider than the whole width keeps a line of its own; its neighbours are not glued to it.
        {"a incomprehensibilities b", 100.0f, "a\nincomprehensibilities\nb"},
        // The text's own breaks stay, and each of its lines is wrapped on its own.
        {"one two\nthree four five", 220.0f, "one two\nthree four\nfive"},
        {"one\n\ntwo", 400.0f, "one\n\ntwo"},
    };
    for (const Case& c : cases) {
        const std::string wrapped = WrapToWidth(c.text, c.width, 40, false);
        EXPECT_EQ(wrapped, c.wrapped) << c.text << " in " << c.width;
        EXPECT_EQ(engine::WrappedLineCount(c.text, c.width, 40, false),
                  1 + static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), '\n')));
    }
}

TEST(TextWrap, NoWrappedLineIsWiderThanTheWidthAndBoldTakesMore) {
    const std::string message =
        "Oops, you don't have enough coins to buy this weapon. But you can get coins by watching a video!";
    for (float width : {300.0f, 600.0f, 1080.0f}) {
        for (bool bold : {false, true}) {
            const std::string wrapped = WrapToWidth(message, width, 40, bold);
            size_t start = 0;
            while (start <= wrapped.size()) {
                const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
                EXPECT_LE(EstimatedLineWidth(std::string_view(wrapped).substr(start, end - start), 40, bold), width);
                start = end + 1;
            }
        }
    }
    EXPECT_GT(EstimatedLineWidth("Weapon", 40, true), EstimatedLineWidth("Weapon", 40, false));
    // Capitals and wide letters count wider than narrow ones.
    EXPECT_GT(EstimatedLineWidth("MW", 40, false), EstimatedLineWidth("il", 40, false));
}

TEST(TextWrap, AWrappedTextAsksForTheHeightOfItsLines) {
    engine::Text text;
    text.text = "one two three four";
    text.fontSize = 40;
    const float line = text.preferredHeight();
    // Without wrapping the width changes nothing.
    EXPECT_FLOAT_EQ(text.preferredHeight(100.0f), line);
    text.wordWrap = true;
    EXPECT_FLOAT_EQ(text.preferredHeight(1000.0f), line);
    EXPECT_FLOAT_EQ(text.preferredHeight(200.0f), 3.0f * line);
    EXPECT_FLOAT_EQ(text.preferredHeight(100.0f), 4.0f * line);
}

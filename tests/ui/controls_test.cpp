// Input fields and sliders operated through the event system.
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

using ui_tests::UiFixture;

namespace {

// Builds a 600 x 100 field with its top left corner at the offset. The image gives the pointer
// something to hit, and the child element shows the field's text.
engine::InputField& MakeField(UiFixture& f, const char* name, engine::Vector2 offset) {
    engine::GameObject& object = engine::ui::CreateElement(f.scene(), name, *f.canvas, {0, 0}, offset, {600, 100});
    engine::ui::AddImage(object, "Field");
    engine::InputField& field = object.AddComponent<engine::InputField>();
    engine::GameObject& shown = engine::ui::CreateElement(f.scene(), "Text", object);
    field.textComponent = &engine::ui::AddText(shown, "");
    return field;
}

}  // namespace

// Follows the keyboard focus through two fields: unfocused typing, a click on each, submit, and a
// press on empty space. The two lists record the order of the change and end notifications across
// both fields.
TEST(InputFieldTest, TypingGoesToTheClickedFieldAndEndsWhenLeft) {
    UiFixture f;
    engine::InputField& name = MakeField(f, "Name", {100, 100});
    engine::InputField& password = MakeField(f, "Password", {100, 300});
    password.contentType = engine::InputContentType::Password;
    password.characterLimit = 6;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    name.onValueChanged.AddListener([&changes](const std::string& t) { changes.push_back("name " + t); });
    name.onEndEdit.AddListener([&ends](const std::string& t) { ends.push_back("name " + t); });
    password.onValueChanged.AddListener([&changes](const std::string& t) { changes.push_back("password " + t); });
    password.onEndEdit.AddListener([&ends](const std::string& t) { ends.push_back("password " + t); });

    // Typing before any field is chosen goes nowhere.
    f.events().QueueText("lost");
    // Queued input is handled when a frame runs, so each group of events below is followed by one.
    f.h.Frame();
    EXPECT_EQ(name.text(), "");

    f.events().Click(name.gameObject());
    f.events().QueueText("Robin");
    // Handled after the text queued before it, so the field goes through "Robin" to "Robi" and
    // reports both.
    f.events().QueueBackspace();
    f.h.Frame();
    EXPECT_TRUE(name.isFocused());
    EXPECT_EQ(name.text(), "Robi");
    EXPECT_EQ(name.textComponent->text, "Robi");

    // Clicking the other field ends the first edit.
    f.events().Click(password.gameObject());
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of "cret" is one.
    f.events().QueueText("s\xC3\xA9" "cret!!");  // 8 characters, one of them two bytes long
    f.h.Frame();
    EXPECT_FALSE(name.isFocused());
    EXPECT_EQ(password.text(), "s\xC3\xA9" "cret");  // held to 6 characters (7 bytes)
    // The mask has one star per character, not per byte: 6 stars for 7 bytes.
    EXPECT_EQ(password.displayText(), "******");
    EXPECT_EQ(password.textComponent->text, "******");
    f.events().QueueBackspace();
    // Submit ends the edit and clears the selection, with no other field clicked.
    f.events().QueueSubmit();
    f.h.Frame();
    EXPECT_EQ(password.text(), "s\xC3\xA9" "cre");
    EXPECT_FALSE(password.isFocused());
    EXPECT_EQ(f.events().currentSelected(), nullptr);

    // Each queued text arrives as one change, already cut to the limit, so the 8 typed characters
    // give a single entry of 6. The text typed before any click is absent.
    EXPECT_EQ(changes, (std::vector<std::string>{"name Robin", "name Robi", "password s\xC3\xA9" "cret",
                                                 "password s\xC3\xA9" "cre"}));
    // One end per edit so far: the first from clicking the other field, the second from submit.
    EXPECT_EQ(ends, (std::vector<std::string>{"name Robi", "password s\xC3\xA9" "cre"}));

    // Pressing anywhere else also takes the keyboard away.
    f.events().Click(name.gameObject());
    f.h.Frame();
    // Both fields span x from 100 to 700, so this point lies outside them and the "x" queued after
    // it finds no focused field.
    f.events().QueuePointerDown({1800, 1000});
    f.events().QueuePointerUp({1800, 1000});
    f.events().QueueText("x");
    f.h.Frame();
    EXPECT_EQ(name.text(), "Robi");
    EXPECT_EQ(ends.back(), "name Robi");
    // The second visit to the name field typed nothing, yet leaving it still reports an end, the
    // third.
    EXPECT_EQ(ends.size(), 3u);
}

// Checks the slider from code and by pointer. The bar runs from x = 100 to 1100, so a pointer at x
// stands for (x - 100) / 1000.
TEST(SliderTest, ValueStaysInRangeAndFollowsThePointer) {
    UiFixture f;
    engine::GameObject& object = engine::ui::CreateElement(f.scene(), "Slider", *f.canvas, {0, 0}, {100, 100}, {1000, 50});
    engine::ui::AddImage(object, "Bar");
    engine::Slider& slider = object.AddComponent<engine::Slider>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

    slider.SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    // Clamped to 0 like any other value but not reported, so heard still holds only the 1.0 from
    // the call before.
    slider.SetValueWithoutNotify(-3.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{1.0f}));

    // A press a quarter along the bar, then a drag to three quarters.
    f.events().QueuePointerDown({350, 125});
    f.events().QueuePointerMove({850, 125});
    f.events().QueuePointerUp({850, 125});
    f.h.Frame();
    // Entry 0 is the 1.0 from SetValue, so entry 1 is the press itself: (350 - 100) / 1000 = 0.25.
    // It shows that pressing moves the slider before any drag.
    EXPECT_NEAR(heard.at(1), 0.25f, 1e-4f);
    // The drag ends at (850 - 100) / 1000 = 0.75, and the release at the same point leaves it
    // there.
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
    EXPECT_NEAR(slider.normalizedValue(), 0.75f, 1e-4f);
}

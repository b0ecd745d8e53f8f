// InputField: a line of text the player types. A click gives it the keyboard; typing changes
// its text (listeners of onValueChanged hear each change); leaving it or submitting ends the
// edit (onEndEdit). A password field shows one '*' per character.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Text;

enum class InputContentType { Standard, Password };

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    InputContentType contentType = InputContentType::Standard;
    // Most characters the field holds; 0 for no limit.
    int characterLimit = 0;
    // The text element that shows the field's display text, and one shown while it is empty.
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit); listeners of onValueChanged hear a change.
    void SetText(std::string_view value);
    // What the field shows: the text, or its mask.
    std::string displayText() const;
    bool isFocused() const { return focused_; }

    // Keyboard input while focused, delivered by the event system.
    void TypeText(std::string_view typed);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect() override;
    void OnEnable() override { RefreshShownText(); }
    void OnDisable() override;

    // A copy starts without the keyboard.
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<InputField>(*this);
        copy->focused_ = false;
        return copy;
    }
    void OnCloned(const CloneMap& map) override;

private:
    void EndEdit();
    void RefreshShownText();

    std::string text_;
    bool focused_ = false;
};

// The number of characters (UTF-8 code points) of a text.
int CharacterCount(std::string_view text);

}  // namespace engine

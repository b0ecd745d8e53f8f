// CheckInput: watches one field of an account form. Each check judges the field's text by the
// kind of field, shows the green or red state picture next to it and a one-line message under
// it, and leaves two flags (length and content) that the form reads before it sends anything.
// Both flags start false, so a field never judged counts as not valid.
#pragma once

#include <string>

#include "accounts/collection.h"
#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

class CheckInput : public engine::Component {
public:
    Collection::InputTypes inputType = Collection::InputTypes::none;
    engine::Text* result = nullptr;          // the message line under the field
    engine::InputField* input = nullptr;     // the field judged
    engine::Image* validShowState = nullptr; // the state picture, shown by activating its object
    engine::Sprite alertImage;
    engine::Sprite correctImage;

    bool _required = false;
    int _minLength = 0;
    int _maxLength = 0;
    bool _validLength = false;
    bool _validInput = false;

    // Judges the field now.
    void CheckValidInput();
    // The same, for binding to the field's text-changed event.
    void TextChanged(const std::string&) { CheckValidInput(); }
    // Whether the text's length, in UTF-16 units, lies within the limits (both included).
    bool ValidLength() const;
    // The state picture and message for the current flags.
    void ShowMassage();
    // Back to the resting look: no state picture, the message "0".
    void ShowDeffaultInput();

    // The text of the most recently judged new-password field, for the confirmation field to
    // compare with; kept in memory only, for the rest of the run.
    static const std::string& RememberedNewPassword();

private:
    const std::string& Text() const;
    void ShowState(const engine::Sprite& sprite);
    void SetMessage(std::string message);
};

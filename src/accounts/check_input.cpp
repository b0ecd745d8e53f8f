// Judging the account forms' fields.
#include "accounts/check_input.h"

#include "accounts/regular_exp.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/regex.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace {

// Never written to the store: it lives with the running game only.
std::string& NewPasswordMemory() {
    // One text shared by all CheckInputs, which is how the repeat field can see what the new
    // password field last held.
    static std::string remembered;
    return remembered;
}

// Text() returns a reference, so a check without an input needs an empty string that outlives the
// call.
const std::string kEmpty;

}  // namespace

const std::string& CheckInput::RememberedNewPassword() { return NewPasswordMemory(); }

const std::string& CheckInput::Text() const { return input ? input->text() : kEmpty; }

// The order matters: the kind sets the limits and _validInput, ValidLength() then uses those
// limits, and ShowMassage() reads both results.
void CheckInput::CheckValidInput() {
    using Kind = Collection::InputTypes;
    const std::string& text = Text();
    const RegularExp* rules = RegularExp::Instance;
    auto limits = [this](int minLength, int maxLength) {
        _required = true;
        _minLength = minLength;
        _maxLength = maxLength;
    };
    switch (inputType) {
        case Kind::username:
            limits(3, 50);
            // A missing RegularExp ends the test at once and makes the field invalid.
            _validInput = rules && rules->HasChar(text) && rules->Username().IsMatch(text);
            break;
        case Kind::email:
            limits(1, 50);
            _validInput = rules && rules->Email().IsMatch(text);
            break;
        case Kind::mobile:
            limits(11, 50);
            // No pattern applies: any text of 11 to 50 characters passes.
            _validInput = true;
            break;
        case Kind::currentpassword:
            limits(8, 50);
            _validInput = rules && rules->Password().IsMatch(text);
            break;
        case Kind::confirmPassword:
            limits(8, 50);
            // Two empty fields match here, yet the repeat is still refused because its length of 0
            // is below 8.
            _validInput = text == NewPasswordMemory();
            break;
        case Kind::newPassword:
            limits(8, 50);
            _validInput = rules && rules->Password().IsMatch(text);
            // Remembered even when the pattern refuses it, so the repeat is compared with what was
            // really typed.
            NewPasswordMemory() = text;
            break;
        case Kind::none:
            engine::Debug::Log("Input Type is not set");
            break;
    }
    // The excluded kinds use no pattern, so a missing RegularExp does not affect them and is not
    // logged.
    if (!rules && inputType != Kind::mobile && inputType != Kind::confirmPassword && inputType != Kind::none) {
        engine::Debug::LogError("CheckInput: no RegularExp in the scene");
    }
    _validLength = ValidLength();
    ShowMassage();
}

bool CheckInput::ValidLength() const {
    // Counts UTF-16 units, not bytes: "é" counts 1 and most emoji count 2.
    const int length = engine::Utf16Length(Text());
    return length >= _minLength && length <= _maxLength;
}

void CheckInput::ShowMassage() {
    using Kind = Collection::InputTypes;
    // Tested before the length, or an empty field would get the message about too few characters.
    // A user name "ab" passes this test and fails the next, as 2 is below 3.
    if (_required && Text().empty()) {
        ShowState(alertImage);
        SetMessage("This Field is required");
    } else if (!_validLength) {
        ShowState(alertImage);
        SetMessage("Input Feild has to be at least " + std::to_string(_minLength) + " characters");
    } else if (_validInput) {
        ShowState(correctImage);
        SetMessage("");
    } else {
        ShowState(alertImage);
        switch (inputType) {
            case Kind::username: SetMessage("only English Letters (At Least 1 character)"); break;
            case Kind::email: SetMessage("email is not valid"); break;
            case Kind::confirmPassword: SetMessage("password is not match"); break;
            case Kind::newPassword:
            case Kind::currentpassword: SetMessage("password is not valid"); break;
            // A checked mobile number does not get this far, since its _validInput is always set
            // to true.
            case Kind::mobile:
            case Kind::none: break;
        }
    }
}

void CheckInput::ShowDeffaultInput() {
    if (validShowState) validShowState->gameObject().SetActive(false);
    SetMessage("0");
}

void CheckInput::ShowState(const engine::Sprite& sprite) {
    if (!validShowState) return;
    // The picture is chosen before the object is shown, so the previous state does not reappear.
    validShowState->sprite = sprite;
    validShowState->gameObject().SetActive(true);
}

void CheckInput::SetMessage(std::string message) {
    if (result) result->text = std::move(message);
}

// The password panel.
#include "accounts/update_password.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "accounts/check_input.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "state/local_db.h"

bool ReadsAsTrue(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true";
}

void UpdatePassword::OnEnable() {
    defultInput();
    // A text that is no boolean hides the row: an account is only asked for a password it has.
    if (CurrentPasswordObject) CurrentPasswordObject->SetActive(ReadsAsTrue(LocalDB::PasswordCheck()));
}

void UpdatePassword::OnDisable() {
    for (CheckInput* field : PasswordInputs) field->ShowDeffaultInput();
}

void UpdatePassword::defultInput() {
    for (CheckInput* field : PasswordInputs) {
        if (field->input) field->input->SetText("");
        if (field->result) field->result->text.clear();
        // Emptying the text judged the field; an untouched form shows no red marks.
        if (field->validShowState) field->validShowState->gameObject().SetActive(false);
    }
}

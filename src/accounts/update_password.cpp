// The password panel.
#include "accounts/update_password.h"

#include <string>

#include "accounts/account_answer.h"
#include "accounts/account_server.h"
#include "accounts/check_input.h"
#include "accounts/regular_exp.h"
#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "menus/error.h"
#include "state/local_db.h"

namespace {
const std::string kNoText;
}  // namespace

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

const std::string& UpdatePassword::TextOf(size_t index) const {
    return index < PasswordInputs.size() && PasswordInputs[index]->input ? PasswordInputs[index]->input->text() : kNoText;
}

void UpdatePassword::UpdatePassInvoker() {
    const RegularExp* rules = RegularExp::Instance;
    if (!rules) {
        engine::Debug::LogError("UpdatePassword: no RegularExp in the scene");
        return;
    }
    const bool hasPassword = ReadsAsTrue(LocalDB::PasswordCheck());
    const bool passed = (!hasPassword || rules->ValidPass(TextOf(0))) && rules->ValidPass(TextOf(1)) &&
                        rules->ValidPass(TextOf(2));
    if (!passed) {
        // Replaces the reasons at once: the player reads the one request to fill the form in.
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::FillAllFields);
        return;
    }
    if (TextOf(1) != TextOf(2)) {
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::passwordNotMatch);
        return;
    }
    StartCoroutine(CallUpdatePass());
}

AccountForm UpdatePassword::PasswordForm() const {
    return {{"currentPassword", TextOf(0)}, {"newPassword", TextOf(1)}, {"confirmPassword", TextOf(2)},
            {"uuid", LocalDB::Uuid()},      {"api_token", LocalDB::ApiToken()}};
}

engine::Routine UpdatePassword::CallUpdatePass() {
    std::string result;
    engine::RoutineHandle exchange = StartCoroutine(account_server::Send(PasswordForm(), "updatePassword", &result));
    co_await exchange;
    PasswordAnswered(result);
}

void UpdatePassword::PasswordAnswered(const std::string& result) {
    if (result.empty()) return;
    const std::optional<engine::Json> answer = ReadAnswerObject(result, "UpdatePassword");
    if (!answer) {
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
        return;
    }
    // The new token ends the old one on the server: a change the device could not keep is not
    // reported as done (the save notice says why).
    if (!StoreAccountIdentity(*answer, IdentityValues::WithoutMobile, "UpdatePassword")) return;
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::infoRegistered);
    if (panelNavigator::Instance) panelNavigator::Instance->ShowPanelOverlay(PanelsType::UpdatePassword);
}

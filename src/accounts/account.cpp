// The profile panel.
#include "accounts/account.h"

#include "accounts/account_answer.h"
#include "accounts/account_server.h"
#include "accounts/check_input.h"
#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/core/log.h"
#include "platform/store/store_group.h"
#include "platform/ui/input_field.h"
#include "menus/error.h"
#include "state/initializer.h"
#include "state/local_db.h"

bool Account::HasFields() const {
    if (EditInputs.size() >= 3 && EditInputs[0]->input && EditInputs[1]->input && EditInputs[2]->input) return true;
    engine::Debug::LogError("Account: the profile panel lacks its fields");
    return false;
}

void Account::OnEnable() {
    if (!HasFields()) return;
    // The user name always shows what is stored; the others keep what was typed when nothing is.
    EditInputs[1]->input->SetText(LocalDB::Username());
    if (const std::string email = LocalDB::Email(); !email.empty()) EditInputs[0]->input->SetText(email);
    if (const std::string mobile = LocalDB::Mobile(); !mobile.empty()) EditInputs[2]->input->SetText(mobile);
}

void Account::UpdateProfileInvoker() {
    if (!HasFields()) return;
    for (const CheckInput* field : EditInputs) {
        if (!field->_validInput || !field->_validLength) {
            if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::FillAllFields);
            return;
        }
    }
    if (EditInputs[1]->input->text().empty()) EditInputs[1]->input->SetText(LocalDB::Username());
    if (EditInputs[0]->input->text().empty()) EditInputs[0]->input->SetText(LocalDB::Email());
    if (EditInputs[2]->input->text().empty()) EditInputs[2]->input->SetText(LocalDB::Mobile());
    StartCoroutine(CallUpdateProfile());
}

AccountForm Account::ProfileForm(const DeviceFacts& device) const {
    AccountForm form{{"email", EditInputs[0]->input->text()},
                     {"username", EditInputs[1]->input->text()},
                     {"mobile", EditInputs[2]->input->text()}};
    AddDeviceFields(form, device);
    form.emplace_back("uuid", LocalDB::Uuid());
    form.emplace_back("api_token", LocalDB::ApiToken());
    return form;
}

engine::Routine Account::CallUpdateProfile() {
    std::string result;
    engine::RoutineHandle exchange =
        StartCoroutine(account_server::Send(ProfileForm(account_server::Device()), "editAccount", &result));
    co_await exchange;
    ProfileAnswered(result);
}

void Account::ProfileAnswered(const std::string& result) {
    if (result.empty()) return;
    const std::optional<engine::Json> answer = ReadAnswerObject(result, "Account");
    if (!answer) {
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
        return;
    }
    engine::StoreGroup profile;
    LocalDB::IsLogin("1");
    const bool identityKept = StoreAccountIdentity(*answer, IdentityValues::WithMobile, "Account");
    // A profile the device could not keep is not reported as saved; the save notice says why.
    if (!profile.Commit() || !identityKept) return;
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::infoRegistered);
}

void Account::SignOut() {
    // The defaults are one store group: a sign-out the device could not keep leaves the player
    // signed in on this panel (the save notice says why), never half signed out.
    if (Initializer::Instance && !Initializer::Instance->MakeDefaultFields()) {
        engine::Debug::LogError("Account: the sign-out could not be stored; the player stays signed in");
        return;
    }
    if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::LoginPanel);
    if (!Initializer::Instance) engine::Debug::LogError("Account: no Initializer to write the signed-out defaults");
}

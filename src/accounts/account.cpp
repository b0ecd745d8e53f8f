// The profile panel.
#include "accounts/account.h"

#include "accounts/check_input.h"
#include "menus/panel_navigator.h"
#include "platform/core/log.h"
#include "platform/ui/input_field.h"
#include "state/initializer.h"
#include "state/local_db.h"

void Account::OnEnable() {
    if (EditInputs.size() < 3 || !EditInputs[0]->input || !EditInputs[1]->input || !EditInputs[2]->input) {
        engine::Debug::LogError("Account: the profile panel lacks its fields");
        return;
    }
    // The user name always shows what is stored; the others keep what was typed when nothing is.
    EditInputs[1]->input->SetText(LocalDB::Username());
    if (const std::string email = LocalDB::Email(); !email.empty()) EditInputs[0]->input->SetText(email);
    if (const std::string mobile = LocalDB::Mobile(); !mobile.empty()) EditInputs[2]->input->SetText(mobile);
}

void Account::SignOut() {
    if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::LoginPanel);
    if (Initializer::Instance) {
        Initializer::Instance->MakeDefaultFields();
    } else {
        engine::Debug::LogError("Account: no Initializer to write the signed-out defaults");
    }
}

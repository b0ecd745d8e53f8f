// The login panel.
#include "accounts/login.h"

#include "accounts/account_answer.h"
#include "accounts/account_server.h"
#include "accounts/check_input.h"
#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/core/log.h"
#include "platform/data/json.h"
#include "platform/store/store_group.h"
#include "platform/ui/input_field.h"
#include "menus/error.h"
#include "state/local_db.h"

namespace {

const std::string kNoText;

// Returns a reference, so the fallback has to be an object that outlives the call. A short list, a
// null entry or a field without its input all read as empty text.
const std::string& TextOf(const std::vector<CheckInput*>& fields, size_t index) {
    return index < fields.size() && fields[index] && fields[index]->input ? fields[index]->input->text() : kNoText;
}

}  // namespace

void Login::LoginRequest() {
    // The flags were set when each field was last judged; nothing is judged again here. The first
    // field that fails ends the loop, so one message appears however many are wrong.
    for (const CheckInput* field : LoginInputs) {
        if (!field || !field->_validInput || !field->_validLength) {
            if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::FillAllFields);
            return;
        }
    }
    StartCoroutine(CallLogin(LoginForm(account_server::Device())));
}

AccountForm Login::LoginForm(const DeviceFacts& device) const {
    AccountForm form{{"username", TextOf(LoginInputs, 0)}, {"password", TextOf(LoginInputs, 1)}};
    AddDeviceFields(form, device);
    return form;
}

engine::Routine Login::CallLogin(AccountForm form) {
    std::string result;
    engine::RoutineHandle exchange = StartCoroutine(account_server::Send(std::move(form), "login", &result));
    co_await exchange;
    LoginAnswered(result);
}

void Login::LoginAnswered(const std::string& result) {
    if (result.empty()) {
        // An empty reply also clears the login mark, so an earlier sign-in does not survive a
        // failed attempt.
        LocalDB::IsLogin("0");
        return;
    }
    const std::optional<engine::Json> answer = ReadAnswerObject(result, "Login");
    if (!answer) {
        LocalDB::IsLogin("0");
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
        return;
    }
    // The identity and the run count are kept together or not at all; a sign-in the device
    // could not keep goes no further (the save notice tells the player why).
    engine::StoreGroup signIn;
    const bool identityKept = StoreAccountIdentity(*answer, IdentityValues::WithMobile, "Login");
    const engine::Json* run = engine::Member(*answer, "run");
    // The run count is written only beside a kept identity, so the count of one account is never
    // stored under another's identity.
    if (identityKept) LocalDB::TotalApplicationRun(engine::JsonAsInt(run));
    if (!signIn.Commit()) return;
    // Reached only after the commit succeeded. The login mark is not set to "1" in this method:
    // that is left to the outcome of the fetch, while the start page opens without waiting for it.
    account_server::FetchProgress();
    if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::start);
}

// The registration panel.
#include "accounts/register.h"

#include "accounts/account_answer.h"
#include "accounts/account_server.h"
#include "accounts/check_input.h"
#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/core/log.h"
#include "platform/store/store_group.h"
#include "platform/ui/input_field.h"
#include "menus/error.h"
#include "state/local_db.h"

namespace {

// Sends a new account's form and applies the reply. The button's check of the fields leads to a
// coroutine that awaits the server and then hands the text to the answer step, which stores the
// identity, moves the player to the login panel and starts the upload.
const std::string kNoText;

const std::string& TextOf(const std::vector<CheckInput*>& fields, size_t index) {
    return index < fields.size() && fields[index] && fields[index]->input ? fields[index]->input->text() : kNoText;
}

}  // namespace

std::string LowerCaseAscii(std::string text) {
    // Works byte by byte: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. The bytes of a multi-byte
    // UTF-8 character lie outside 'A' to 'Z', so they pass through unbroken.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void Register::RegisterRequest() {
    for (const CheckInput* field : RegisterInputs) {
        if (!field || !field->_validInput || !field->_validLength) return;
    }
    StartCoroutine(CallRegister(RegisterForm()));
}

AccountForm Register::RegisterForm() const {
    return {{"username", TextOf(RegisterInputs, 0)},
            {"email", LowerCaseAscii(TextOf(RegisterInputs, 1))},
            {"mobile", TextOf(RegisterInputs, 2)},
            {"password", TextOf(RegisterInputs, 3)}};
}

engine::Routine Register::CallRegister(AccountForm form) {
    std::string result;
    engine::RoutineHandle exchange = StartCoroutine(account_server::Send(std::move(form), "register", &result));
    co_await exchange;
    RegisterAnswered(result);
}

void Register::RegisterAnswered(const std::string& result) {
    if (result.empty()) return;
    const std::optional<engine::Json> answer = ReadAnswerObject(result, "Register");
    if (!answer) {
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
        return;
    }
    // Checked before anything is written, so a refused registration leaves the stored identity
    // alone.
    if (!StatusIsTrue(*answer)) return;
    const std::vector<Error::errors> news{Error::errors::SuccessfullRegister, Error::errors::CheckInbox};
    // A missing or null identity value leaves the stored one as it was; the pair is kept
    // together or not at all.
    engine::StoreGroup identity;
    // Two tests are needed: the pointer is null when the key is absent, and is_null() catches a
    // key present with a JSON null.
    if (const engine::Json* uuid = engine::Member(*answer, "uuid"); uuid && !uuid->is_null()) {
        LocalDB::Uuid(AnswerText(*answer, "uuid"));
    }
    if (const engine::Json* token = engine::Member(*answer, "api_token"); token && !token->is_null()) {
        LocalDB::ApiToken(AnswerText(*answer, "api_token"));
    }
    // The outcome is held rather than acted on at once, because the panel change and the news
    // below must happen in both cases.
    const bool identityKept = identity.Commit();
    // The account exists on the server either way, so the player is sent on to confirm it and
    // log in; only the upload needs the stored identity.
    if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::LoginPanel);
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(news);
    if (!identityKept) {
        engine::Debug::LogError("Register: the account could not be stored; its progress is not uploaded");
        return;
    }
    account_server::UploadProgress();
}

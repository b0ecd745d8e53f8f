// Guest sign-in.
#include "accounts/guest.h"

#include "accounts/account_answer.h"
#include "accounts/account_server.h"
#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "menus/error.h"
#include "platform/store/store_group.h"
#include "state/local_db.h"

// Runs the guest sign-in as nested coroutines: the button starts one that builds a form from the
// device's facts alone, and a second sends it and passes the reply to the answer step. The outer
// routine awaits the inner one, so the handle kept here stands for the whole exchange, handling of
// the reply included.
void Guest::GuestInvoker() { signIn_ = StartCoroutine(PlayAsGuest()); }

engine::Routine Guest::PlayAsGuest() {
    engine::RoutineHandle exchange = StartCoroutine(CallGuest(GuestForm(account_server::Device())));
    co_await exchange;
}

AccountForm Guest::GuestForm(const DeviceFacts& device) {
    AccountForm form;
    AddDeviceFields(form, device);
    return form;
}

engine::Routine Guest::CallGuest(AccountForm form) {
    // Send is given this string's address, so it must live in this routine's frame until the wait
    // below ends.
    std::string result;
    engine::RoutineHandle exchange = StartCoroutine(account_server::Send(std::move(form), "guest", &result));
    co_await exchange;
    GuestAnswered(result);
}

void Guest::GuestAnswered(const std::string& result) {
    if (result.empty()) return;
    const std::optional<engine::Json> answer = ReadAnswerObject(result, "Guest");
    if (!answer) {
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
        return;
    }
    // Signed in only together with the identity that signs in.
    engine::StoreGroup signIn;
    LocalDB::IsLogin("1");
    const bool identityKept = StoreAccountIdentity(*answer, IdentityValues::WithMobile, "Guest");
    if (!signIn.Commit() || !identityKept) return;
    account_server::FetchProgress();
    if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::start);
}

// Guest: the sign-in choice panel's guest play. The device alone identifies the player: its
// facts are sent, and the guest account the server answers with is signed in at once.
#pragma once

#include <string>

#include "accounts/account_form.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class Guest : public engine::Component {
public:
    // The panel's guest button.
    void GuestInvoker();
    // Whether a sign-in started here is still waiting for its answer.
    bool IsSigningIn() const { return signIn_.IsRunning(); }
    engine::Routine PlayAsGuest();
    engine::Routine CallGuest(AccountForm form);

    static AccountForm GuestForm(const DeviceFacts& device);
    // An empty answer changes nothing; otherwise the guest is signed in, its identity stored,
    // the progress fetched and the start page opened.
    void GuestAnswered(const std::string& result);

private:
    engine::RoutineHandle signIn_;
};

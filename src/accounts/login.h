// Login: the login panel. It sends the user name and password with the device's facts, stores
// the identity the server answers with and fetches the account's progress; the login counts
// as done ("IsLogin" "1") only when that fetch succeeds.
#pragma once

#include <string>
#include <vector>

#include "accounts/account_form.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class CheckInput;

class Login : public engine::Component {
public:
    // 0: user name, 1: password.
    std::vector<CheckInput*> LoginInputs;

    // The panel's send button.
    void LoginRequest();
    engine::Routine CallLogin(AccountForm form);

    // The form of the fields' texts as they stand.
    AccountForm LoginForm(const DeviceFacts& device) const;
    // What the server's answer does: an empty one signs nobody in; otherwise the identity is
    // stored, the progress fetched and the start page opened.
    void LoginAnswered(const std::string& result);
};

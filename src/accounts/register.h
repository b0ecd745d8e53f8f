// Register: the registration panel. It sends a new account's user name, e-mail address, mobile
// number and password; the server mails a confirmation link, and the player logs in once the
// address is confirmed. The device's progress is uploaded to the new account at once.
#pragma once

#include <string>
#include <vector>

#include "accounts/account_form.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class CheckInput;

class Register : public engine::Component {
public:
    // 0: user name, 1: e-mail, 2: mobile number, 3: password.
    std::vector<CheckInput*> RegisterInputs;

    // The panel's send button; nothing happens while a field is not valid (each shows why).
    void RegisterRequest();
    engine::Routine CallRegister(AccountForm form);

    // The form of the fields' texts, the e-mail address in lower case.
    AccountForm RegisterForm() const;
    // An empty answer, or one whose "status" is not true, changes nothing; otherwise the new
    // account's identity is kept, the login panel opens with the news and the upload starts.
    void RegisterAnswered(const std::string& result);
};

// ASCII letters in lower case; other characters as they are.
std::string LowerCaseAscii(std::string text);

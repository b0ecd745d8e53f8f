// Account: the profile panel. It shows the stored e-mail address, user name and mobile number
// for editing, sends the changes to the game server, and signs the player out.
#pragma once

#include <string>
#include <vector>

#include "accounts/account_form.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class CheckInput;

class Account : public engine::Component {
public:
    // 0: e-mail, 1: user name, 2: mobile number.
    std::vector<CheckInput*> EditInputs;

    void OnEnable() override;
    // The panel's save button: every field must be valid; an emptied field sends what is stored.
    void UpdateProfileInvoker();
    engine::Routine CallUpdateProfile();
    // Opens the login panel and writes the first-run defaults; nothing goes to the server.
    void SignOut();

    // The profile form of the fields' texts and the stored identity.
    AccountForm ProfileForm(const DeviceFacts& device) const;
    // An empty answer changes nothing; otherwise the identity the server sends back is stored
    // and the player told the profile is saved.
    void ProfileAnswered(const std::string& result);

private:
    bool HasFields() const;
};

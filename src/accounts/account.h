// Account: the profile panel. It shows the stored e-mail address, user name and mobile number
// for editing, sends the changes to the game server, and signs the player out.
#pragma once

#include <vector>

#include "platform/core/component.h"

class CheckInput;

class Account : public engine::Component {
public:
    // 0: e-mail, 1: user name, 2: mobile number.
    std::vector<CheckInput*> EditInputs;

    void OnEnable() override;
    // Opens the login panel and writes the first-run defaults; nothing goes to the server.
    void SignOut();
};

// UpdatePassword: the password panel, an overlay over the profile. The current-password row
// shows only for accounts that have a password.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace engine {
class GameObject;
}

class CheckInput;

class UpdatePassword : public engine::Component {
public:
    engine::GameObject* CurrentPasswordObject = nullptr;
    // 0: current password, 1: new password, 2: confirmation of the new password.
    std::vector<CheckInput*> PasswordInputs;

    void OnEnable() override;
    void OnDisable() override;
    // Empties every field and its message line; the emptied fields show no state picture yet.
    void defultInput();
};

// Whether a stored boolean text ("True", "false", ...) reads as true; any other text is false.
bool ReadsAsTrue(const std::string& text);

// UpdatePassword: the password panel, an overlay over the profile. The current-password row
// shows only for accounts that have a password; a guest account sets its first one here.
#pragma once

#include <string>
#include <vector>

#include "accounts/account_form.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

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
    // The panel's send button.
    void UpdatePassInvoker();
    engine::Routine CallUpdatePass();

    // The password form of the fields' texts (the current password even when its row is
    // hidden) and the stored identity.
    AccountForm PasswordForm() const;
    // An empty answer changes nothing; otherwise the identity the server sends back is stored,
    // the player told, and the panel closed.
    void PasswordAnswered(const std::string& result);

private:
    const std::string& TextOf(size_t index) const;
};

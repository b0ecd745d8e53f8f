// What the account panels ask of the game server's connection: the exchange of one form with
// the waiting indicator on, the device's facts, and the progress exchanges that follow a
// sign-in or a registration. Everything the panels send goes through here.
#pragma once

#include <string>

#include "accounts/account_form.h"
#include "platform/core/routine.h"

namespace account_server {

// The exchange of one form with an endpoint of the endpoint table (by its name: "login",
// "guest", "register", "editAccount", "updatePassword"), started by the caller on its own
// component. Failures are shown to the player as the connection shows them; `*result` receives
// the answer text and stays empty when there is none.
engine::Routine Send(AccountForm form, std::string endpoint, std::string* result);

DeviceFacts Device();

// Fetches the server's progress after a sign-in; not waited for.
void FetchProgress();
// Uploads the device's progress to a new account; a failure sends the player to login.
void UploadProgress();

}  // namespace account_server

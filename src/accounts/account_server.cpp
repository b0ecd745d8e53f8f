// The account panels' way to the game server. This build has no connection to it yet: a form
// is not sent, the player is told there is no connection, and the caller gets no answer.
#include "accounts/account_server.h"

#include "menus/error_panel.h"
#include "platform/core/log.h"
#include "server/error.h"
#include "server/level_scores.h"

namespace account_server {

engine::Routine Send(AccountForm form, std::string endpoint, std::string* result) {
    form.clear();
    if (result) result->clear();
    engine::Debug::LogWarning("Account form \"" + endpoint + "\" not sent: no game server connection in this build");
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::ConnectionFailBefor);
    co_return;
}

DeviceFacts Device() { return {}; }

void FetchProgress() {
    engine::Debug::Log("Progress download after sign-in: no game server connection in this build");
}

void UploadProgress() {
    if (LevelScores::Instance) LevelScores::Instance->CallSetScore(true);
}

}  // namespace account_server

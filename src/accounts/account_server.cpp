// The account panels' way to the game server: the shared exchange routine with the waiting
// indicator on, the device's facts, and the progress exchanges of the score synchronisation.
#include "accounts/account_server.h"

#include "menus/error.h"
#include "menus/error_panel.h"
#include "platform/core/log.h"
#include "platform/device/system_info.h"
#include "platform/net/http_form.h"
#include "server/level_scores.h"
#include "server/server_communications.h"
#include "server/urls.h"

namespace account_server {
namespace {

// Ends at once: the exchange could not be started, and the player has been told why.
engine::Routine NotSent() { co_return; }

}  // namespace

engine::Routine Send(AccountForm form, std::string endpoint, std::string* result) {
    if (result) result->clear();
    const std::optional<Urls> url = UrlsFromName(endpoint);
    if (!url || !ServerCommunications::Instanse) {
        engine::Debug::LogError("Account form \"" + endpoint + "\" not sent: no connection to the game server in this scene");
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::RequestFailed);
        return NotSent();
    }
    engine::HttpForm fields;
    for (auto& [name, value] : form) fields.AddField(std::move(name), std::move(value));
    return ServerCommunications::Instanse->OveralCorountine(
        std::move(fields),
        [result](std::optional<std::string> text) {
            if (result && text) *result = std::move(*text);
        },
        true, "POST", *url);
}

DeviceFacts Device() {
    return {engine::SystemInfo::operatingSystem(), engine::SystemInfo::deviceModel(),
            engine::SystemInfo::deviceUniqueIdentifier()};
}

void FetchProgress() {
    if (LevelScores::Instance) {
        LevelScores::Instance->GetLevelInfo();
    } else {
        engine::Debug::LogError("Sign-in: no LevelScores to fetch the progress with");
    }
}

void UploadProgress() {
    if (LevelScores::Instance) {
        LevelScores::Instance->CallSetScore(true);
    } else {
        engine::Debug::LogError("Registration: no LevelScores to upload the progress with");
    }
}

}  // namespace account_server

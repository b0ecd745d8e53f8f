// The start-up checks.
#include "server/config.h"

#include <memory>

#include "menus/error_panel.h"
#include "menus/update_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/permission.h"
#include "platform/input/sensors.h"
#include "server/answer_judging.h"
#include "server/level_scores.h"
#include "server/server_communications.h"
#include "server/sync_answers.h"
#include "state/local_db.h"

// Runs the menu's start-up checks and keeps their outcome in LocalDB, where later starts find it.
// Awake settles which instance is registered and checks the device; Start then lets only that
// instance ask for the version and synchronise progress. The version check is a routine that waits
// for ServerCommunications and falls back on the stored state when no readable answer comes.
// ErrorList is shared by the checks and shown through ErrorPanel.
Config* Config::Instance = nullptr;

void Config::Awake() {
    if (!Instance) {
        Instance = this;
        engine::DontDestroyOnLoad(&gameObject());
    } else if (Instance != this) {
        engine::Destroy(&gameObject());
    }
    GetCammeraPermission();
    engine::Debug::Log("Support Gyro in Awake Config");
    // The stored value is 0 when there is a gyroscope and 1 when there is none, the reverse of
    // what the name suggests.
    LocalDB::SupportGyro(SupportGyroscop());
}

void Config::OnDestroy() {
    // A copy being removed must not clear the pointer to the registered instance.
    if (Instance == this) Instance = nullptr;
}

void Config::Start() {
    // A removed copy takes no part in what runs once per start.
    if (Instance != this) return;
    CheckVersions();
    if (LocalDB::IsLogin() != "1" || !LevelScores::Instance) return;
    // 1 means the server confirmed the last upload, so its progress can be fetched. 0 means this
    // device holds unconfirmed progress, which is sent instead, as a download would overwrite it.
    if (LocalDB::GameSaved() == 1) {
        LevelScores::Instance->GetLevelInfo();
    } else if (LocalDB::GameSaved() == 0) {
        LevelScores::Instance->CallSetScore(false);
    }
}

void Config::ShowErrorList() {
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(ErrorList);
}

void Config::GetCammeraPermission() {
    if (engine::Permission::HasUserAuthorizedPermission(engine::Permission::Camera)) {
        engine::Debug::Log("Camera Permission");
        return;
    }
    engine::Debug::Log("Ask for permission");
    engine::Permission::RequestUserPermission(engine::Permission::Camera);
}

void Config::CheckCameraPermission() {
    if (engine::Permission::HasUserAuthorizedPermission(engine::Permission::Camera)) return;
    Config* self = Instance;
    if (!self) {
        // A menu built without its start-up checks still tells the player.
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::forceCameraPermission);
        engine::Debug::Log("Ask for permission");
        engine::Permission::RequestUserPermission(engine::Permission::Camera);
        return;
    }
    // Cleared first so that the prompt shows the camera error alone, without an earlier gyroscope
    // error.
    self->ErrorList.clear();
    self->ErrorList.push_back(Error::errors::forceCameraPermission);
    self->ShowErrorList();
    self->GetCammeraPermission();
}

int Config::SupportGyroscop() {
    if (engine::SensorInfo::supportsGyroscope()) return 0;
    ErrorList.push_back(Error::errors::gyroscopeNotAvaliable);
    ShowErrorList();
    return 1;
}

void Config::CheckVersions() {
    engine::Debug::Log("CheckVersions");
    LocalDB::AppVersion(engine::Application::version());
    engine::HttpForm form;
    form.AddField("currentVersion", LocalDB::AppVersion());
    StartCoroutine(CallCkeckAppVersion(std::move(form)));
}

engine::Routine Config::CallCkeckAppVersion(engine::HttpForm form) {
    // Shared with the callback, so the text stays valid for whichever of the two lives longer. It
    // stays empty when there is no server object or no text arrives.
    auto answer = std::make_shared<std::string>();
    if (ServerCommunications* server = ServerCommunications::Instanse) {
        engine::RoutineHandle exchange = StartCoroutine(server->OveralCorountine(
            std::move(form), [answer](std::optional<std::string> text) { *answer = text.value_or(""); }, false,
            "POST", Urls::checkVersion));
        co_await exchange;
    }
    std::optional<engine::Json> document;
    if (!answer->empty()) {
        engine::Debug::Log(*answer);
        document = engine::ParseJson(*answer);
        if (!document || !document->is_object()) {
            // An answer the game cannot read counts as no answer: the stored state decides.
            engine::Debug::LogWarning("The version answer is no JSON object");
            document.reset();
        }
    }
    if (document) {
        // Only the literal true announces an update. An object without "status" counts as no
        // update and clears the stored flag.
        if (IsJsonTrue(engine::Member(*document, "status"))) {
            engine::Debug::LogWarning("We Have Update and panel Update shown");
            ShowUpdate(*document);
        } else {
            engine::Debug::LogWarning("We Don't Have Update");
            LocalDB::AvailableUpdate(0);
            // The menu may already show a prompt from the stored state of an earlier start.
            if (UpdatePanel::Instance) UpdatePanel::Instance->HideUpdate();
        }
    } else if (LocalDB::AvailableUpdate() == 1 && UpdatePanel::Instance) {
        // With no usable answer, for instance offline, an update found at an earlier start is
        // still announced.
        UpdatePanel::Instance->ShowUpdate();
    }
}

void Config::ShowUpdate(const engine::Json& ResultNode) {
    const VersionAnswer version = ReadVersionAnswer(engine::DumpJson(ResultNode));
    if (!version.isForce) {
        LocalDB::IsForce(0);
        engine::Debug::LogWarning("Update is not force");
    } else {
        LocalDB::IsForce(1);
        engine::Debug::LogWarning("Update is force");
    }
    // The flag is only set here; CallCkeckAppVersion clears it when the server reports no update.
    if (version.status) LocalDB::AvailableUpdate(1);
    LocalDB::UpdatePath(version.path);
    engine::Debug::Log("LocalDB.UpdatePath: " + version.path);
    if (UpdatePanel::Instance) UpdatePanel::Instance->ShowUpdate();
}

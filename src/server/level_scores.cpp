// Progress upload and download.
#include "server/level_scores.h"

#include <memory>
#include <optional>
#include <string>

#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "platform/data/json.h"
#include "server/json_key.h"
#include "server/server_communications.h"
#include "server/sync_answers.h"
#include "server/urls.h"
#include "state/local_db.h"

LevelScores* LevelScores::Instance = nullptr;

namespace {

// The upload form, or nullopt when a local value cannot be sent as it is (the reason logged).
std::optional<engine::HttpForm> UploadForm() {
    const std::optional<long long> level = engine::ParseInt(LocalDB::LevelNo());
    const std::optional<long long> group = engine::ParseInt(LocalDB::GroupNo());
    const std::optional<long long> score = engine::ParseInt(LocalDB::PlayerScore());
    const std::optional<long long> coin = engine::ParseInt(LocalDB::PlayerCoin());
    const std::optional<engine::Json> levels = engine::ParseJson(LocalDB::GroupsLevelInfo());
    const std::optional<engine::Json> guns = engine::ParseJson(LocalDB::GunsInfo());
    if (!level || !group || !score || !coin || !levels || !guns) {
        engine::Debug::LogError("The progress on this device cannot be read; it is not uploaded");
        return std::nullopt;
    }
    engine::HttpForm form;
    form.AddField(Name(JsonKey::uuid), LocalDB::Uuid());
    form.AddField(Name(JsonKey::api_token), LocalDB::ApiToken());
    form.AddField("currentLevelIndex", *level);
    form.AddField("currentGroupIndex", *group);
    form.AddField("levelScores", engine::DumpJson(*levels));
    form.AddField(Name(JsonKey::totalScore), *score);
    form.AddField("playerCoin", *coin);
    form.AddField("gunInfo", engine::DumpJson(*guns));
    form.AddField(Name(JsonKey::run), static_cast<long long>(LocalDB::TotalApplicationRun()));
    return form;
}

void ShowConnectionFail() {
    if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::ConnectionFailBefor);
}

// Holds what a callback hands over, for the routine that waits on it.
struct Outcome {
    bool confirmed = false;
    std::optional<std::string> text;
};

}  // namespace

void LevelScores::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    LocalDB::OnProgressChanged.Add(this, &LevelScores::ProgressChanged);
    panelNavigator::OnQuitting.Add(this, &LevelScores::ProgressChanged);
}

void LevelScores::OnDestroy() {
    if (Instance != this) return;
    LocalDB::OnProgressChanged.Remove(this, &LevelScores::ProgressChanged);
    panelNavigator::OnQuitting.Remove(this, &LevelScores::ProgressChanged);
    Instance = nullptr;
}

void LevelScores::ProgressChanged() { CallSetScore(false); }

void LevelScores::BackToLogin() {
    LocalDB::IsLogin("0");
    if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::LoginPanel);
    ShowConnectionFail();
}

void LevelScores::CallSetScore(bool backToLogin) { StartCoroutine(SetLevelScoreRequest(backToLogin)); }

engine::Routine LevelScores::SetLevelScoreRequest(bool backToLogin) {
    if (LocalDB::Uuid().empty() || LocalDB::ApiToken().empty()) {
        if (backToLogin) BackToLogin();
        co_return;
    }
    std::optional<engine::HttpForm> form = UploadForm();
    if (!form) {
        if (backToLogin) BackToLogin();
        co_return;
    }
    auto outcome = std::make_shared<Outcome>();
    engine::RoutineHandle upload =
        StartCoroutine(CallSetScore(std::move(*form), [outcome](bool confirmed) { outcome->confirmed = confirmed; }));
    co_await upload;
    if (!outcome->confirmed && backToLogin) BackToLogin();
}

engine::Routine LevelScores::CallSetScore(engine::HttpForm form, std::function<void(bool)> callback) {
    const unsigned long long upload = ++uploadsStarted_;
    // Unsaved until the server confirms this very upload (written only when it changes: uploads
    // come in bursts at the end of a level).
    if (LocalDB::GameSaved() != 0) LocalDB::GameSaved(0);
    auto outcome = std::make_shared<Outcome>();
    if (ServerCommunications* server = ServerCommunications::Instanse) {
        engine::RoutineHandle exchange = StartCoroutine(server->OveralCorountine(
            std::move(form), [outcome](std::optional<std::string> text) { outcome->text = std::move(text); }, false,
            "POST", Urls::setScore));
        co_await exchange;
    }
    const bool confirmed = outcome->text && !outcome->text->empty() && UploadConfirmed(*outcome->text);
    if (callback) callback(confirmed);
    StoreUploadOutcome(upload, confirmed);
}

void LevelScores::StoreUploadOutcome(unsigned long long upload, bool confirmed) {
    if (!confirmed) {
        if (LocalDB::GameSaved() != 0) LocalDB::GameSaved(0);
        engine::Debug::LogWarning("The progress upload was not confirmed; it is sent again at the next start");
        return;
    }
    // An older upload's answer says nothing about what a newer one sends.
    if (upload == uploadsStarted_) LocalDB::GameSaved(1);
}

void LevelScores::GetLevelInfo() {
    engine::HttpForm form;
    form.AddField(Name(JsonKey::uuid), LocalDB::Uuid());
    form.AddField(Name(JsonKey::api_token), LocalDB::ApiToken());
    StartCoroutine(CallLevelInfo(std::move(form)));
}

engine::Routine LevelScores::CallLevelInfo(engine::HttpForm form) {
    auto outcome = std::make_shared<Outcome>();
    if (ServerCommunications* server = ServerCommunications::Instanse) {
        engine::RoutineHandle exchange = StartCoroutine(server->OveralCorountine(
            std::move(form), [outcome](std::optional<std::string> text) { outcome->text = std::move(text); }, false,
            "POST", Urls::levelScores));
        co_await exchange;
    }
    if (!outcome->text || outcome->text->empty()) {
        if (LocalDB::IsLogin() == "0" && panelNavigator::Instance) {
            panelNavigator::Instance->ShowThisPanel(PanelsType::LoginPanel);
        }
        ShowConnectionFail();
        co_return;
    }
    const DownloadReading reading = ReadDownloadAnswer(*outcome->text);
    if (reading.kind == DownloadReading::Kind::NotConfirmed) co_return;
    if (reading.kind == DownloadReading::Kind::Malformed) {
        engine::Debug::LogError("The progress from the server is damaged (" + reading.reason +
                                "); the progress on this device is kept");
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
        co_return;
    }
    const DownloadedProgress& progress = reading.progress;
    LocalDB::LevelNo(progress.LevelNo);
    LocalDB::GroupNo(progress.GroupNo);
    LocalDB::GroupsLevelInfo(progress.GroupsLevelInfo);
    LocalDB::PlayerCoin(progress.PlayerCoin);
    LocalDB::GunsInfo(progress.GunsInfo);
    LocalDB::SetPlayerCoin(LocalDB::PlayerCoin());
    if (LocalDB::IsLogin() == "0") LocalDB::IsLogin("1");
}

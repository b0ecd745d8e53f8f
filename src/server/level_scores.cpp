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
#include "platform/store/store_group.h"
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

void BackToLogin() {
    LocalDB::IsLogin("0");
    if (panelNavigator::Instance) panelNavigator::Instance->ShowThisPanel(PanelsType::LoginPanel);
    ShowConnectionFail();
}

bool HasIdentity() { return !LocalDB::Uuid().empty() && !LocalDB::ApiToken().empty(); }

// Marks the sender as running from its start to its end, however it ends (a stopped routine's
// frame is destroyed, and this with it).
struct SendingMark {
    LevelScores::UploadQueue* queue;
    explicit SendingMark(LevelScores::UploadQueue* q) : queue(q) { queue->sending = true; }
    ~SendingMark() { queue->sending = false; }
    SendingMark(const SendingMark&) = delete;
    SendingMark& operator=(const SendingMark&) = delete;
};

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

void LevelScores::CallSetScore(bool backToLogin) { StartCoroutine(SetLevelScoreRequest(backToLogin)); }

engine::Routine LevelScores::SetLevelScoreRequest(bool backToLogin) {
    if (!HasIdentity()) {
        if (backToLogin) BackToLogin();
        co_return;
    }
    // The queue, not this component, is read after the wait: the game may quit meanwhile.
    std::shared_ptr<UploadQueue> queue = uploads_;
    queue->followUp = true;
    if (!queue->sending) queue->sender = StartCoroutine(SendUploads(queue));
    engine::RoutineHandle sender = queue->sender;
    co_await sender;
    if (!queue->lastConfirmed && backToLogin) BackToLogin();
}

engine::Routine LevelScores::SendUploads(std::shared_ptr<UploadQueue> queue) {
    const SendingMark mark(queue.get());
    while (queue->followUp) {
        // Built when it is sent, so a follow-up carries every change made while it waited.
        queue->followUp = false;
        queue->lastConfirmed = false;
        if (!HasIdentity()) continue;  // signed out meanwhile
        std::optional<engine::HttpForm> form = UploadForm();
        if (!form) continue;
        auto outcome = std::make_shared<Outcome>();
        engine::RoutineHandle upload =
            StartCoroutine(CallSetScore(std::move(*form), [outcome](bool confirmed) { outcome->confirmed = confirmed; }));
        co_await upload;
        queue->lastConfirmed = outcome->confirmed;
    }
}

engine::Routine LevelScores::CallSetScore(engine::HttpForm form, std::function<void(bool)> callback) {
    // Unsaved until the server confirms the latest progress (written only when it changes:
    // uploads come in bursts at the end of a level).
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
    StoreUploadOutcome(confirmed);
}

void LevelScores::StoreUploadOutcome(bool confirmed) {
    if (!confirmed) {
        if (LocalDB::GameSaved() != 0) LocalDB::GameSaved(0);
        engine::Debug::LogWarning("The progress upload was not confirmed; it is sent again at the next start");
        return;
    }
    // A follow-up with newer progress is about to go: this answer does not cover it.
    if (!uploads_->followUp) LocalDB::GameSaved(1);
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
    if (reading.kind == DownloadReading::Kind::NothingStored) {
        AdoptDeviceProgress();
        co_return;
    }
    if (reading.kind == DownloadReading::Kind::Malformed) {
        engine::Debug::LogError("The progress from the server is damaged (" + reading.reason +
                                "); the progress on this device is kept");
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::Server500);
        co_return;
    }
    // One group with the sign-in it completes: a device that cannot keep the server's progress
    // keeps its own whole, and the sign-in is not taken as done.
    const DownloadedProgress& progress = reading.progress;
    engine::StoreGroup download;
    LocalDB::LevelNo(progress.LevelNo);
    LocalDB::GroupNo(progress.GroupNo);
    LocalDB::GroupsLevelInfo(progress.GroupsLevelInfo);
    LocalDB::PlayerCoin(progress.PlayerCoin);
    LocalDB::GunsInfo(progress.GunsInfo);
    LocalDB::SetPlayerCoin(LocalDB::PlayerCoin());
    if (LocalDB::IsLogin() == "0") LocalDB::IsLogin("1");
    if (!download.Commit()) {
        engine::Debug::LogError("The progress from the server could not be stored; the progress on this device is kept");
    }
}

void LevelScores::AdoptDeviceProgress() {
    // An account the server holds no progress for yet (a new guest, or a registration whose
    // upload did not arrive): the sign-in is complete, and what this device holds becomes the
    // account's progress. A failed upload is sent again at the next start (GameSaved 0).
    if (LocalDB::IsLogin() == "0") {
        engine::StoreGroup signIn;
        LocalDB::IsLogin("1");
        if (!signIn.Commit()) {
            engine::Debug::LogError("The sign-in could not be stored; the progress on this device is kept");
            return;
        }
    }
    CallSetScore(false);
}

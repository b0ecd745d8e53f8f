// LevelScores: mirrors the player's progress to the game server. The upload sends the whole
// progress and records in GameSaved whether the server confirmed it; the download replaces the
// local progress with the server's. The first instance registers itself and lives for the whole
// run; a later one removes its own object.
//
// GameSaved is 0 from the moment an upload starts, and 1 only once the server has confirmed the
// latest upload: a run that ends (or crashes) with an upload unanswered therefore sends the
// progress again at the next start instead of fetching the server's older copy over it.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/net/http_form.h"

class LevelScores : public engine::Component {
public:
    static LevelScores* Instance;

    void Awake() override;
    void OnDestroy() override;

    // Starts an upload on this component; returns at once. With backToLogin a failed or
    // impossible upload signs the player out and opens the login panel.
    void CallSetScore(bool backToLogin);
    // The upload.
    engine::Routine SetLevelScoreRequest(bool backToLogin);
    // Sends an upload form; `callback` hears whether the server confirmed it.
    engine::Routine CallSetScore(engine::HttpForm form, std::function<void(bool)> callback);

    // Starts a download; returns at once.
    void GetLevelInfo();
    // The download.
    engine::Routine CallLevelInfo(engine::HttpForm form);

private:
    // A purchase changed the progress; a refused upload here must not send the player to login.
    void ProgressChanged();
    void BackToLogin();
    void StoreUploadOutcome(unsigned long long upload, bool confirmed);

    // Uploads started in this run, so that only the latest one's answer marks the progress saved.
    unsigned long long uploadsStarted_ = 0;
};

// LevelScores: mirrors the player's progress to the game server. The upload sends the whole
// progress and records in GameSaved whether the server confirmed it; the download replaces the
// local progress with the server's. The first instance registers itself and lives for the whole
// run; a later one removes its own object.
//
// GameSaved is 0 from the moment an upload starts, and 1 only once the server has confirmed the
// latest upload: a run that ends (or crashes) with an upload unanswered therefore sends the
// progress again at the next start instead of fetching the server's older copy over it.
//
// At most one upload is in flight, so that the server always stores progress in the order it was
// made (two exchanges on two connections may arrive the wrong way round, and an older progress
// would overwrite a newer one). An upload asked for while one is in flight marks a follow-up,
// which starts as soon as the answer comes and sends the progress as it is then, the newest.
//
// A download is stored as one store group with the sign-in it completes. When the server answers
// that it holds no progress for the account ("status" false, "progressStored" false), the sign-in
// completes all the same and the device's progress is uploaded to the account.
#pragma once

#include <functional>
#include <memory>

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
    // The upload: joins the one in flight as its follow-up, or starts it, and ends when the
    // upload that carries the progress as it is now has its answer.
    engine::Routine SetLevelScoreRequest(bool backToLogin);
    // Sends an upload form; `callback` hears whether the server confirmed it. The uploads of
    // the game go through SetLevelScoreRequest, which sends them one at a time with this.
    engine::Routine CallSetScore(engine::HttpForm form, std::function<void(bool)> callback);

    // Starts a download; returns at once.
    void GetLevelInfo();
    // The download.
    engine::Routine CallLevelInfo(engine::HttpForm form);

    // The state of the uploads, shared with the routines that wait on them (which may outlive
    // this component when the game quits).
    struct UploadQueue {
        bool sending = false;       // an upload is in flight (the sender routine runs)
        bool followUp = false;      // the progress changed since the upload in flight was built
        bool lastConfirmed = false; // the server confirmed the sender's last upload
        engine::RoutineHandle sender;
    };

private:
    // A purchase changed the progress; a refused upload here must not send the player to login.
    void ProgressChanged();
    // Sends uploads one after another while follow-ups are marked.
    engine::Routine SendUploads(std::shared_ptr<UploadQueue> queue);
    void StoreUploadOutcome(bool confirmed);
    // The server holds no progress for the account: the sign-in completes and the device's
    // progress is uploaded to it.
    void AdoptDeviceProgress();

    std::shared_ptr<UploadQueue> uploads_ = std::make_shared<UploadQueue>();
};

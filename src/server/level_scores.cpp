// LevelScores: the run-long instance and the upload request.
#include "server/level_scores.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "state/local_db.h"

LevelScores* LevelScores::Instance = nullptr;

void LevelScores::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    LocalDB::OnProgressChanged.Add(this, &LevelScores::ProgressChanged);
}

void LevelScores::OnDestroy() {
    if (Instance != this) return;
    LocalDB::OnProgressChanged.Remove(this, &LevelScores::ProgressChanged);
    Instance = nullptr;
}

void LevelScores::ProgressChanged() { CallSetScore(false); }

void LevelScores::CallSetScore(bool goToLogin) {
    // The game server exchange is not part of this build yet: nothing is uploaded, and nothing
    // claims that it was.
    engine::Debug::Log(std::string("LevelScores.CallSetScore(") + (goToLogin ? "true" : "false") +
                       "): no game server connection in this build; progress stays on this device");
}

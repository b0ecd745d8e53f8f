// LevelScores: mirrors the player's progress to the game server; one instance for the run.
#pragma once

#include "platform/core/component.h"

class LevelScores : public engine::Component {
public:
    static LevelScores* Instance;

    void Awake() override;
    void OnDestroy() override;

    // Uploads the whole progress; with goToLogin a refused upload sends the player to login.
    void CallSetScore(bool goToLogin);

private:
    // A purchase changed the progress; a refused upload here must not send the player to login.
    void ProgressChanged();
};

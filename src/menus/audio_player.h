// AudioPlayer: plays the game's short sound effects by number, overlapping.
#pragma once

#include "platform/core/component.h"

class AudioPlayer : public engine::Component {
public:
    static AudioPlayer* Instance;

    void Awake() override;
    void OnDestroy() override;

    // Plays clip `index` of the scene's sound list once, without cutting off others.
    void PlayThisSound(int index);
    void StopSoundEffect();
};

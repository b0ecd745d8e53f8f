// AudioPlayer: plays the game's short sound effects by number, overlapping.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/media/audio_clip.h"
#include "state/gun_types.h"

namespace engine {
class AudioSource;
}

class AudioPlayer : public engine::Component {
public:
    static AudioPlayer* Instance;

    // The scene's sound list: the sound number is the index.
    std::vector<std::shared_ptr<const engine::AudioClip>> AllSoundEffects;
    engine::AudioSource* SoundEffectSource = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Plays clip `index` of the scene's sound list once, without cutting off others.
    void PlayThisSound(int index);
    void StopSoundEffect();

private:
    // The purchase sound, for every weapon bought while this player is the scene's.
    void GunBought(gunType bought);
};

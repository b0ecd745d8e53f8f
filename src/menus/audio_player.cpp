// AudioPlayer: registration and the sound requests of the game.
#include "menus/audio_player.h"

#include <string>

#include "platform/core/log.h"
#include "platform/media/audio_source.h"
#include "state/local_db.h"

// Plays effects by list index through one shared source and also answers weapon purchases. Awake
// registers the player and subscribes it; OnDestroy undoes both, so the event keeps no handler to
// a destroyed object.
AudioPlayer* AudioPlayer::Instance = nullptr;

namespace {

constexpr int kPurchaseSound = 10;

}  // namespace

void AudioPlayer::Awake() {
    Instance = this;
    LocalDB::OnGunBought.Add(this, &AudioPlayer::GunBought);
}

void AudioPlayer::OnDestroy() {
    LocalDB::OnGunBought.Remove(this, &AudioPlayer::GunBought);
    if (Instance == this) Instance = nullptr;
}

void AudioPlayer::GunBought(gunType /*bought*/) {
    // One player answers for the scene, as the sound requests do.
    if (Instance == this) PlayThisSound(kPurchaseSound);
}

void AudioPlayer::PlayThisSound(int index) {
    engine::Debug::Log("AudioPlayer.PlayThisSound: " + std::to_string(index));
    // The sign is tested before the cast, because -1 as size_t would become a huge number. A bad
    // index is logged and plays nothing.
    if (index < 0 || static_cast<size_t>(index) >= AllSoundEffects.size()) {
        engine::Debug::LogError("AudioPlayer: no sound number " + std::to_string(index) + " in the sound list");
        return;
    }
    if (!SoundEffectSource) {
        engine::Debug::LogError("AudioPlayer: no sound source set");
        return;
    }
    SoundEffectSource->PlayOneShot(AllSoundEffects[static_cast<size_t>(index)]);
}

void AudioPlayer::StopSoundEffect() {
    // Stops the one source that all the effects share, so overlapping sounds end together.
    if (SoundEffectSource) SoundEffectSource->Stop();
}

// AudioPlayer: registration and the sound requests of the game.
#include "menus/audio_player.h"

#include <string>

#include "platform/core/log.h"

AudioPlayer* AudioPlayer::Instance = nullptr;

void AudioPlayer::Awake() { Instance = this; }

void AudioPlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioPlayer::PlayThisSound(int index) {
    engine::Debug::Log("AudioPlayer.PlayThisSound: " + std::to_string(index));
}

void AudioPlayer::StopSoundEffect() { engine::Debug::Log("AudioPlayer.StopSoundEffect"); }

// Sound sources.
#include "platform/media/audio_source.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/media/audio_system.h"

namespace engine {

// Turns requests on the component into calls on the engine's AudioSystem, which holds the sounding
// voices, while the component keeps only settings. Both ways of starting a sound pass through
// CanPlay first, so a refused request leaves current sounds untouched. Stopping and asking go
// through TryCurrent and do nothing when no engine is running.
bool AudioSource::CanPlay(const AudioClip* played) const {
    if (!played) {
        Debug::LogWarning("AudioSource on '" + gameObject().name() + "': no clip to play");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on '" + gameObject().name() + "' is disabled: '" + played->name + "' not played");
        return false;
    }
    return true;
}

bool AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay(clip.get())) return false;
    AudioSystem::Current().Play(*this, std::move(clip), volume * volumeScale);
    return true;
}

bool AudioSource::Play() {
    if (!CanPlay(clip.get())) return false;
    AudioSystem& audio = AudioSystem::Current();
    // This also ends the source's one-shots. AudioSystem::Stop writes a record even when it ends
    // nothing, so asking first keeps needless entries out.
    if (audio.IsPlaying(*this)) audio.Stop(*this);
    audio.Play(*this, clip, volume, loop);
    return true;
}

void AudioSource::Stop() {
    if (Engine* engine = Engine::TryCurrent()) engine->System<AudioSystem>().Stop(*this);
}

bool AudioSource::isPlaying() const {
    Engine* engine = Engine::TryCurrent();
    return engine && engine->System<AudioSystem>().IsPlaying(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine

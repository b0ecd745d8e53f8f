// AudioSource: a component that plays sound clips. One-shots overlap: a new one never cuts off
// a sound that is still playing; Stop ends them all. A disabled source plays nothing and
// disabling it stops its sounds. Its own clip, played with Play, can loop until stopped, as
// background music does.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/media/audio_clip.h"

namespace engine {

class AudioSource : public Component {
public:
    float volume = 1.0f;
    std::shared_ptr<const AudioClip> clip;  // what Play plays
    bool loop = false;                      // Play repeats the clip until stopped
    bool playOnAwake = false;               // Play whenever the source is enabled

    // False (with a warning) when the source is disabled or the clip is missing.
    bool PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Starts the source's own clip from its beginning, ending what it played before.
    bool Play();
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioSource>(*this); }

private:
    // False, with a warning, when there is no clip or the source is disabled.
    bool CanPlay(const AudioClip* played) const;
};

}  // namespace engine

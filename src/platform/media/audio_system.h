// AudioSystem: the sounds playing in the running engine, their mix and the master listening
// volume. Every play and stop is recorded with its game and real time, which tests read.
//
// Headless the output is silent: playing sounds advance with real frame time and end when
// their clip ends. A front end with a sound device takes over the output and pulls the mix
// once per frame from the main thread (Mix), so nothing here runs on another thread.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/media/audio_clip.h"

namespace engine {

class AudioSource;

struct PlayedSound {
    std::string clip;            // the clip's name
    std::string source;          // the name of the sound source's object
    double time = 0.0;           // game time
    double realtime = 0.0;       // real time since the start
    unsigned long long frame = 0;
    float volume = 1.0f;         // the source's volume times the one-shot's scale
    bool loop = false;
    float listenerVolume = 1.0f; // the master volume at that moment (0: heard by nobody)
};

struct StoppedSound {
    std::string source;
    double time = 0.0;
    int voices = 0;  // sounds that were still playing
};

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Current();

    // The master listening volume, 0 to 1; it mutes or restores every sound at once.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    // A looping sound plays until its source stops it.
    void Play(const AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume, bool loop = false);
    // Stops every sound of the source; the number of sounds stopped.
    int Stop(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    int playingCount() const { return static_cast<int>(voices_.size()); }

    // The front end's sound device: while attached, sounds advance only through Mix.
    void AttachDeviceOutput(bool attached) { deviceOutput_ = attached; }
    // Writes `frames` mono samples at `sampleRate` of everything playing (master volume applied)
    // and advances the sounds by that much.
    void Mix(float* out, int frames, int sampleRate);

    // What was played (the most recent kRecordLimit) and stopped, oldest first.
    const std::deque<PlayedSound>& played() const { return played_; }
    const std::deque<StoppedSound>& stopped() const { return stopped_; }
    void ClearRecord();
    static constexpr size_t kRecordLimit = 4096;

    void OnRender() override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    struct Voice {
        const AudioSource* source = nullptr;
        const GameObject* object = nullptr;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip samples
        float gain = 1.0f;
        bool loop = false;
    };
    void Advance(double seconds);

    std::vector<Voice> voices_;
    std::deque<PlayedSound> played_;
    std::deque<StoppedSound> stopped_;
    float listenerVolume_ = 1.0f;
    bool deviceOutput_ = false;
};

// The master listening volume of the running engine (1 at the start of a run).
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine

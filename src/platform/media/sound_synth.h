// Sound effects made at start-up from short descriptions: each effect is a few layers, each an
// oscillator or noise with a pitch sweep, an envelope, an optional low-pass filter, vibrato,
// tremolo and repeats. The same description always gives the same samples.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    float startHz = 440.0f;   // pitch at the layer's start
    float endHz = 440.0f;     // pitch at its end; the sweep is exponential
    float delay = 0.0f;       // seconds from the clip's start
    float duration = 0.2f;    // seconds of one repeat
    float attack = 0.005f;    // seconds to full level
    float decayPower = 1.0f;  // fall from full level to silence at the end: 1 linear, higher faster
    float volume = 0.5f;      // 0 to 1
    float lowpassHz = 0.0f;   // one-pole low-pass cut-off; 0 leaves the layer unfiltered
    float vibratoHz = 0.0f;   // pitch wobble rate
    float vibratoDepth = 0.0f;// pitch wobble depth, in semitones
    float tremoloHz = 0.0f;   // level wobble rate (depth: full)
    int repeats = 1;          // the layer played this many times
    float repeatGap = 0.0f;   // seconds of silence between repeats
    float repeatPitch = 1.0f; // each repeat's pitch times this
};

struct SoundDescription {
    std::string name;
    std::vector<SoundLayer> layers;
};

// Whether a description can be synthesised; otherwise the reason, naming the layer and field.
std::optional<std::string> CheckSoundDescription(const SoundDescription& description);
// The clip of a description (peak held below full scale).
std::shared_ptr<const AudioClip> SynthesizeSound(const SoundDescription& description,
                                                 int sampleRate = 22050);
// The same clip, made when it is first played (AudioClip::Made), so that a start pays only for
// the sounds it plays.
std::shared_ptr<const AudioClip> SoundWhenFirstPlayed(const SoundDescription& description,
                                                      int sampleRate = 22050);

// The waveform named "sine", "square", "saw", "triangle" or "noise".
std::optional<Waveform> WaveformFromName(std::string_view name);

}  // namespace engine

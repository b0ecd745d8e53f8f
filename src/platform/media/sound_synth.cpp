// The sound synthesiser.
#include "platform/media/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

// Builds mono clips by adding up layers of simple waves. MakeSamples sizes the buffer to the
// latest layer end, lets Render add each layer into it and scales down a loud result; Render takes
// values from Oscillator, filters them and shapes them with Envelope. SynthesizeSound does this at
// once, while SoundWhenFirstPlayed leaves it to the clip's maker. Render relies on ranges that
// CheckSoundDescription tests, such as a startHz above zero, and that check is a separate call.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A small fixed noise source, seeded from the sound's name so every run sounds the same.
class Noise {
public:
    explicit Noise(std::string_view seedText) {
        for (char c : seedText) state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Shifts and exclusive-ors can never turn a zero state into anything else, so the noise
        // would be constant.
        if (state_ == 0) state_ = 1;
    }
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The top 24 bits divided by 2^23 give 0 to just under 2, so the result runs from -1 to
        // just under 1.
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 23) - 1.0f;
    }

private:
    std::uint64_t state_ = 1469598103934665603ull;
};

float Oscillator(Waveform wave, float phase, Noise& noise) {
    // Only the fraction of a cycle matters: phase 2.25 becomes 0.25.
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return std::sin(kTwoPi * p);
        case Waveform::Square: return p < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw: return 2.0f * p - 1.0f;
        // Starts at 1, falls to -1 at half a cycle and climbs back.
        case Waveform::Triangle: return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Waveform::Noise: return noise.Next();
    }
    return 0.0f;
}

float Envelope(const SoundLayer& layer, float t) {
    if (t < 0.0f || t >= layer.duration) return 0.0f;
    if (layer.attack > 0.0f && t < layer.attack) return t / layer.attack;
    // The lower bound avoids dividing by zero when the attack fills the whole duration.
    const float fallLength = std::max(1e-4f, layer.duration - layer.attack);
    const float fall = std::clamp(1.0f - (t - layer.attack) / fallLength, 0.0f, 1.0f);
    // With duration 1, attack 0.2 and decayPower 2, at t = 0.6 half of the fall is left and the
    // level is 0.25.
    return std::pow(fall, std::max(0.1f, layer.decayPower));
}

float LayerEnd(const SoundLayer& layer) {
    const int repeats = std::max(1, layer.repeats);
    return layer.delay + static_cast<float>(repeats) * layer.duration +
           static_cast<float>(repeats - 1) * layer.repeatGap;
}

void Render(const SoundLayer& layer, int sampleRate, Noise& noise, std::vector<float>& out) {
    const float rate = static_cast<float>(sampleRate);
    const int repeats = std::max(1, layer.repeats);
    for (int r = 0; r < repeats; ++r) {
        const float start = layer.delay + static_cast<float>(r) * (layer.duration + layer.repeatGap);
        // The pitch factor compounds: with repeatPitch 0.5 the third repeat sounds at a quarter of
        // the pitch.
        const float pitchScale = std::pow(layer.repeatPitch, static_cast<float>(r));
        const size_t first = static_cast<size_t>(start * rate);
        const size_t count = static_cast<size_t>(layer.duration * rate);
        float phase = 0.0f;
        float filtered = 0.0f;
        // One-pole low-pass: y += a (x - y), a from the cut-off.
        const float alpha = layer.lowpassHz > 0.0f
                                ? 1.0f - std::exp(-kTwoPi * layer.lowpassHz / rate)
                                : 1.0f;
        // Start and count are rounded separately from the buffer's size, so the second test keeps
        // writes inside it.
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float progress = layer.duration > 0.0f ? t / layer.duration : 0.0f;
            // Glides by equal ratios, not equal steps: from 200 to 800 Hz the midpoint is 400 Hz,
            // not 500.
            float hz = layer.startHz * std::pow(layer.endHz / layer.startHz, progress) * pitchScale;
            if (layer.vibratoDepth != 0.0f && layer.vibratoHz > 0.0f) {
                // The depth is in semitones: 12 would swing the pitch an octave either way.
                hz *= std::pow(2.0f, layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoHz * t) / 12.0f);
            }
            // Phase is accumulated, not computed as hz * t, so a changing pitch causes no jumps in
            // the wave.
            phase += hz / rate;
            float sample = Oscillator(layer.wave, phase, noise);
            filtered += alpha * (sample - filtered);
            sample = filtered;
            float level = Envelope(layer, t) * layer.volume;
            if (layer.tremoloHz > 0.0f) level *= 0.5f + 0.5f * std::cos(kTwoPi * layer.tremoloHz * t);
            out[first + i] += sample * level;
        }
    }
}

}  // namespace

std::optional<Waveform> WaveformFromName(std::string_view name) {
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "noise") return Waveform::Noise;
    return std::nullopt;
}

std::optional<std::string> CheckSoundDescription(const SoundDescription& d) {
    if (d.name.empty()) return std::string("a sound needs a name");
    if (d.layers.empty()) return "sound '" + d.name + "' has no layers";
    for (size_t i = 0; i < d.layers.size(); ++i) {
        const SoundLayer& l = d.layers[i];
        const std::string where = "sound '" + d.name + "' layer " + std::to_string(i) + ": ";
        // The ranges are written as negated conditions so that NaN, which fails every comparison,
        // is rejected too.
        if (!(l.startHz > 0.0f && l.startHz < 20000.0f)) return where + "startHz must lie between 0 and 20000";
        if (!(l.endHz > 0.0f && l.endHz < 20000.0f)) return where + "endHz must lie between 0 and 20000";
        if (!(l.duration > 0.0f && l.duration <= 5.0f)) return where + "duration must lie between 0 and 5 seconds";
        if (!(l.delay >= 0.0f && l.delay <= 8.0f)) return where + "delay must lie between 0 and 8 seconds";
        if (!(l.attack >= 0.0f && l.attack <= l.duration)) return where + "attack must lie within the duration";
        if (!(l.volume >= 0.0f && l.volume <= 1.0f)) return where + "volume must lie between 0 and 1";
        if (!(l.decayPower > 0.0f)) return where + "decayPower must be positive";
        if (!(l.lowpassHz >= 0.0f)) return where + "lowpassHz must not be negative";
        if (l.repeats < 1 || l.repeats > 32) return where + "repeats must lie between 1 and 32";
        if (!(l.repeatGap >= 0.0f)) return where + "repeatGap must not be negative";
        if (!(l.repeatPitch > 0.0f)) return where + "repeatPitch must be positive";
        if (LayerEnd(l) > 8.0f) return where + "the layer ends after 8 seconds";
    }
    return std::nullopt;
}

namespace {

void MakeSamples(const SoundDescription& description, int sampleRate, std::vector<float>& samples) {
    float end = 0.0f;
    for (const SoundLayer& layer : description.layers) end = std::max(end, LayerEnd(layer));
    samples.assign(static_cast<size_t>(std::ceil(end * static_cast<float>(sampleRate))), 0.0f);
    // All layers draw from this one source in turn, so changing the order or length of noise
    // layers changes the noise in later ones.
    Noise noise(description.name);
    for (const SoundLayer& layer : description.layers) Render(layer, sampleRate, noise, samples);
    // Layers add up; a loud mix is scaled down rather than clipped.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // A peak of 1.9 halves every sample, which keeps the balance between layers; quieter sounds
    // are not raised.
    if (peak > 0.95f) {
        const float scale = 0.95f / peak;
        for (float& s : samples) s *= scale;
    }
}

}  // namespace

std::shared_ptr<const AudioClip> SynthesizeSound(const SoundDescription& description, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = description.name;
    clip->frequency = sampleRate;
    MakeSamples(description, sampleRate, clip->samples);
    return clip;
}

std::shared_ptr<const AudioClip> SoundWhenFirstPlayed(const SoundDescription& description, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = description.name;
    clip->frequency = sampleRate;
    // Captures the description by value, because the maker may run long after the caller's own has
    // gone.
    clip->maker = [description, sampleRate](std::vector<float>& samples) {
        MakeSamples(description, sampleRate, samples);
    };
    return clip;
}

}  // namespace engine

// Playing sounds, the silent headless output, the mix and the master volume.
#include "platform/media/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/media/audio_source.h"

namespace engine {

// Keeps a list of voices, each sharing a clip and holding a position in it, and moves them on by
// one of two routes: OnRender by real frame time, or Mix while it fills a device's buffer. Both
// routes finish with Wrap, which brings loops round and marks ended voices for removal. Play has
// the clip make its samples first, because Wrap and Mix read them directly. Play and Stop also
// write records of limited length.
AudioSystem& AudioSystem::Current() { return Engine::Current().System<AudioSystem>(); }

void AudioSystem::SetListenerVolume(float volume) {
    // std::clamp would let NaN through, so anything not finite becomes silence, infinity included.
    listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioSystem::Play(const AudioSource& source, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    PlayedSound record;
    record.clip = clip->name;
    record.source = source.gameObject().name();
    record.time = Time::time();
    record.realtime = Time::realtimeSinceStartup();
    record.frame = Time::frameCount();
    record.volume = volume;
    record.listenerVolume = listenerVolume_;
    record.loop = loop;
    played_.push_back(std::move(record));
    if (played_.size() > kRecordLimit) played_.pop_front();

    // A clip made on first use is made here, on the game's thread, before any mix reads it.
    if (clip->Made().empty()) return;
    // A clip with no samples leaves a record but no voice. So every voice has a length above zero,
    // which the fmod in Wrap and samples[0] in Mix rely on.
    Voice voice;
    voice.source = &source;
    voice.object = &source.gameObject();
    voice.clip = std::move(clip);
    // Only the gain is clamped: a volume of 1.5 is recorded as 1.5 but mixed at 1.
    voice.gain = std::clamp(volume, 0.0f, 1.0f);
    voice.loop = loop;
    voices_.push_back(std::move(voice));
}

int AudioSystem::Stop(const AudioSource& source) {
    const size_t before = voices_.size();
    std::erase_if(voices_, [&source](const Voice& v) { return v.source == &source; });
    const int count = static_cast<int>(before - voices_.size());
    StoppedSound record;
    record.source = source.gameObject().name();
    record.time = Time::time();
    record.voices = count;
    stopped_.push_back(std::move(record));
    if (stopped_.size() > kRecordLimit) stopped_.pop_front();
    return count;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&source](const Voice& v) { return v.source == &source; });
}

void AudioSystem::ClearRecord() {
    played_.clear();
    stopped_.clear();
}

namespace {

// A looping voice comes round to its start; any other ends with its clip.
template <class Voice>
bool Wrap(Voice& voice) {
    const double length = static_cast<double>(voice.clip->samples.size());
    if (voice.position < length) return false;
    if (!voice.loop) return true;
    // A long frame can pass the end several times, so the remainder is taken: position 250 in a
    // clip of 100 samples becomes 50.
    voice.position = std::fmod(voice.position, length);
    return false;
}

}  // namespace

void AudioSystem::Advance(double seconds) {
    // Half a second of a 22050 Hz clip moves the position by 11025 samples.
    for (Voice& voice : voices_) voice.position += seconds * voice.clip->frequency;
    std::erase_if(voices_, [](Voice& v) { return Wrap(v); });
}

void AudioSystem::OnRender() {
    if (!deviceOutput_) Advance(Time::unscaledDeltaTime());
}

void AudioSystem::Mix(float* out, int frames, int sampleRate) {
    if (frames <= 0 || sampleRate <= 0) return;
    std::fill(out, out + frames, 0.0f);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = voice.clip->samples;
        // Clip samples per output sample: a 22050 Hz clip on a 44100 Hz device advances by 0.5, so
        // every second output value falls between two clip samples.
        const double step = static_cast<double>(voice.clip->frequency) / sampleRate;
        double position = voice.position;
        const double length = static_cast<double>(samples.size());
        for (int i = 0; i < frames; ++i, position += step) {
            if (voice.loop && position >= length) position -= length;
            const size_t index = static_cast<size_t>(position);
            // A voice that does not loop has now reached its length, so the Wrap at the end of Mix
            // removes it.
            if (index >= samples.size()) break;
            // Linear interpolation between neighbouring samples (a loop's last runs into its first).
            const float after = voice.loop ? samples[0] : 0.0f;
            const float next = index + 1 < samples.size() ? samples[index + 1] : after;
            const float frac = static_cast<float>(position - static_cast<double>(index));
            out[i] += (samples[index] + (next - samples[index]) * frac) * voice.gain;
        }
        voice.position = position;
    }
    // The master volume is applied to the sum before clamping: two voices at 0.8 with a master of
    // 0.5 give 0.8, not a clipped value.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i] * listenerVolume_, -1.0f, 1.0f);
    std::erase_if(voices_, [](Voice& v) { return Wrap(v); });
}

void AudioSystem::OnObjectDestroyed(GameObject& object) {
    // Voices hold plain pointers to their object and source, so they must not outlive the object.
    std::erase_if(voices_, [&object](const Voice& v) { return v.object == &object; });
}

float AudioListener::volume() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->System<AudioSystem>().listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) { AudioSystem::Current().SetListenerVolume(volume); }

}  // namespace engine

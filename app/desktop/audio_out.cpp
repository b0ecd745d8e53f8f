// The SDL2 sound device fed from the engine's mix.
#include "desktop/audio_out.h"

#include <SDL.h>

#include "platform/media/audio_system.h"

namespace desktop {

// Sound is pushed to the device: Open starts an SDL device that has no callback, and Pump mixes
// just the frames its queue lacks. A device_ of 0 means closed and turns Pump, SetPaused and Close
// into no-ops.
AudioOut::~AudioOut() { Close(); }

bool AudioOut::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    engine::AudioSystem::Current().AttachDeviceOutput(true);
    // SDL opens a device paused, so the queue would not play without this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void AudioOut::SetPaused(bool paused) {
    if (device_ == 0) return;
    if (paused) SDL_ClearQueuedAudio(device_);
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOut::Pump() {
    if (device_ == 0) return;
    // Counted in bytes, as SDL counts its queue: 0.06 s at 44100 Hz is 2646 mono frames, or 10584
    // bytes. With 4584 bytes still queued, 1500 frames are mixed.
    const auto goal = static_cast<Uint32>(kLatencySeconds * kSampleRate) * sizeof(float);
    const Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued >= goal) return;
    const int frames = static_cast<int>((goal - queued) / sizeof(float));
    buffer_.resize(static_cast<size_t>(frames));
    engine::AudioSystem::Current().Mix(buffer_.data(), frames, kSampleRate);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames) * sizeof(float));
}

}  // namespace desktop

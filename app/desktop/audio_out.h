// Sound out through SDL2: the engine's mix (every playing one-shot, the master volume applied)
// pulled once per frame on the main thread and queued to the device, a little ahead of play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

class AudioOut {
public:
    AudioOut() = default;
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Opens the default device; false (the game stays silent) with the reason in *error.
    bool Open(std::string* error);
    void Close();
    // Tops the device's queue up to the latency goal from the engine's mix.
    void Pump();
    // Holds the device (and drops what was queued) while the game is in the background.
    void SetPaused(bool paused);
    bool isOpen() const { return device_ != 0; }

    static constexpr int kSampleRate = 44100;
    static constexpr double kLatencySeconds = 0.06;

private:
    std::uint32_t device_ = 0;
    std::vector<float> buffer_;
};

}  // namespace desktop

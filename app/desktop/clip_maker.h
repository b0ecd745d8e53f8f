// Makes the game's sound clips on a thread of its own while the menu opens. A clip is otherwise
// made on the frame's thread when it is first played, and the level's music alone takes tens of
// milliseconds: the level's first frame paid for it.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/audio_clip.h"

namespace desktop {

class ClipMaker {
public:
    ClipMaker() = default;
    // Stops after the clip being made, and waits for it.
    ~ClipMaker();
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;

    // Makes the clips in their order. One played meanwhile is made by whichever thread asks
    // first, and the other waits for it (AudioClip::Made).
    void Start(std::vector<std::shared_ptr<const engine::AudioClip>> clips);

private:
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace desktop

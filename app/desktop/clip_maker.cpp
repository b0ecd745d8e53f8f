// The sound clips made ahead of play.
#include "desktop/clip_maker.h"

#include <utility>

namespace desktop {

// A worker thread calls Made on the clips in turn; the destructor sets a flag that is read between
// clips, then joins, so the thread cannot outlive this object.
ClipMaker::~ClipMaker() {
    stopping_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

void ClipMaker::Start(std::vector<std::shared_ptr<const engine::AudioClip>> clips) {
    thread_ = std::thread([this, clips = std::move(clips)] {
        for (const auto& clip : clips) {
            if (stopping_.load(std::memory_order_relaxed)) return;
            if (clip) clip->Made();
        }
    });
}

}  // namespace desktop

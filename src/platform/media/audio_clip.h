// AudioClip: a short mono sound held in memory as samples from -1 to 1. A clip may be made when
// it is first played: it then holds no samples until Made() runs its maker, once, on whichever
// thread asks first (a thread that asks meanwhile waits for it).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int frequency = 22050;  // samples per second
    // Making is not a visible change of the clip, so a shared const clip may be made on use.
    mutable std::vector<float> samples;
    mutable std::function<void(std::vector<float>&)> maker;

    // The samples, made now if they were still to be made.
    const std::vector<float>& Made() const {
        std::call_once(made_, [this] {
            if (!maker) return;
            const std::function<void(std::vector<float>&)> make = std::move(maker);
            maker = nullptr;
            make(samples);
        });
        return samples;
    }

    float length() const {
        return frequency > 0 ? static_cast<float>(Made().size()) / static_cast<float>(frequency) : 0.0f;
    }

private:
    mutable std::once_flag made_;
};

}  // namespace engine

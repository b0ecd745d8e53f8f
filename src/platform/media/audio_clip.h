// AudioClip: a short mono sound held in memory as samples from -1 to 1.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int frequency = 22050;  // samples per second
    std::vector<float> samples;

    float length() const {
        return frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency) : 0.0f;
    }
};

}  // namespace engine

// Four of the physics step's distance tests at once: whether each of four colliders lies too far
// from a centre to touch it, each lane worked out exactly as the single test does it (the squared
// distance summed x, then y, then z, against the two reaches summed and squared), so the step
// finds the same pairs either way.
#pragma once

#include <cstddef>
#include <cstring>

namespace engine::far_lanes {

// The colliders' centres and reaches, one array of each, with room for three more beyond the
// last collider so that four can be read from any of them.
struct Columns {
    const float* x;
    const float* y;
    const float* z;
    const float* reach;
};

constexpr std::size_t kLanes = 4;

// Bit k is set when collider first + k lies farther from the centre than both reaches.
inline unsigned FarMask(const Columns& c, std::size_t first, float cx, float cy, float cz, float reach) {
    typedef float Lanes __attribute__((vector_size(16)));
    Lanes x;
    Lanes y;
    Lanes z;
    Lanes r;
    std::memcpy(&x, c.x + first, sizeof x);
    std::memcpy(&y, c.y + first, sizeof y);
    std::memcpy(&z, c.z + first, sizeof z);
    std::memcpy(&r, c.reach + first, sizeof r);
    const Lanes dx = Lanes{cx, cx, cx, cx} - x;
    const Lanes dy = Lanes{cy, cy, cy, cy} - y;
    const Lanes dz = Lanes{cz, cz, cz, cz} - z;
    const Lanes squared = (dx * dx + dy * dy) + dz * dz;
    const Lanes both = Lanes{reach, reach, reach, reach} + r;
    const auto far = squared > both * both;
    return static_cast<unsigned>((far[0] & 1) | (far[1] & 2) | (far[2] & 4) | (far[3] & 8));
}

}  // namespace engine::far_lanes

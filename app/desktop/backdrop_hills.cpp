// The hills of the backdrop.
#include "desktop/backdrop_hills.h"

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

constexpr float kPi = 3.14159265f;

// The height of a range above the horizon (the sine of its elevation) by compass direction.
float Hill(float azimuth, float scale, float seed) {
    return scale * (0.55f + 0.25f * std::sin(azimuth * 3.0f + seed) + 0.15f * std::sin(azimuth * 7.0f + seed * 2.0f) +
                    0.08f * std::sin(azimuth * 17.0f + seed * 3.0f));
}

float Hash(float x, float y) {
    const float v = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    return v - std::floor(v);
}

// Smooth value noise along one line, for where the trees stand.
float Noise(float x) {
    const float i = std::floor(x);
    const float f = x - i;
    const float u = f * f * (3.0f - 2.0f * f);
    return glm::mix(Hash(i, 0.0f), Hash(i + 1.0f, 0.0f), u);
}

glm::vec3 Direction(float azimuth, float height, float radius) {
    const float across = std::sqrt(std::max(0.0f, 1.0f - height * height));
    return glm::vec3(across * std::sin(azimuth), height, across * std::cos(azimuth)) * radius;
}

// A band of one column from height `low` to `high`, each edge in its own colour.
void Band(std::vector<BackdropVertex>& out, float az0, float az1, float low0, float low1, float high0, float high1,
          const glm::vec3& lowColor0, const glm::vec3& lowColor1, const glm::vec3& highColor0,
          const glm::vec3& highColor1, float radius) {
    const BackdropVertex a{Direction(az0, low0, radius), lowColor0};
    const BackdropVertex b{Direction(az1, low1, radius), lowColor1};
    const BackdropVertex c{Direction(az1, high1, radius), highColor1};
    const BackdropVertex d{Direction(az0, high0, radius), highColor0};
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

glm::vec3 HorizonSky() { return {0.78f, 0.87f, 0.95f}; }

HillMesh BuildHills(float radius) {
    HillMesh mesh;
    std::vector<BackdropVertex>& out = mesh.vertices;
    out.reserve(static_cast<size_t>(kRangeColumns * kRangeVerticesPerColumn + kHillColumns * 6));
    const glm::vec3 farFoot(0.50f, 0.60f, 0.66f);
    const glm::vec3 nearFoot(0.26f, 0.38f, 0.22f);
    const glm::vec3 nearTop(0.40f, 0.50f, 0.38f);
    constexpr float kTrees = 0.012f;
    // From the horizon up.
    constexpr float kFoot = 0.0f;
    auto azimuth = [](int column, int columns) { return -kPi + 2.0f * kPi * static_cast<float>(column) / columns; };
    for (int column = 0; column < kRangeColumns; ++column) {
        mesh.rangeStart.push_back(static_cast<int>(out.size()));
        const float az0 = azimuth(column, kRangeColumns);
        const float az1 = azimuth(column + 1, kRangeColumns);
        // The far range pales with height into the sky.
        const glm::vec3 farLow = glm::mix(farFoot, HorizonSky(), 0.45f);
        const glm::vec3 farHigh = glm::mix(farFoot, HorizonSky(), 0.75f);
        Band(out, az0, az1, kFoot, kFoot, Hill(az0, 0.09f, 1.3f), Hill(az1, 0.09f, 1.3f), farLow, farLow, farHigh,
             farHigh, radius);
        // The near range darker and greener, lighter towards its top.
        Band(out, az0, az1, kFoot, kFoot, Hill(az0, 0.055f, 4.1f), Hill(az1, 0.055f, 4.1f), nearFoot, nearFoot, nearTop,
             nearTop, radius);
    }
    mesh.rangeStart.push_back(static_cast<int>(out.size()));
    // A tree line along the near range's top where the noise says so.
    for (int column = 0; column < kHillColumns; ++column) {
        mesh.treeStart.push_back(static_cast<int>(out.size()));
        const float az0 = azimuth(column, kHillColumns);
        const float az1 = azimuth(column + 1, kHillColumns);
        const float middle = (az0 + az1) * 0.5f;
        if (Noise(middle * 90.0f) < 0.5f) continue;
        const float near0 = Hill(az0, 0.055f, 4.1f);
        const float near1 = Hill(az1, 0.055f, 4.1f);
        const glm::vec3 treeLow = glm::mix(nearFoot, nearTop, std::max(0.0f, 1.0f - kTrees / std::max(near0, 1e-3f))) * 0.8f;
        const glm::vec3 treeTop = nearTop * 0.8f;
        Band(out, az0, az1, near0 - kTrees, near1 - kTrees, near0, near1, treeLow, treeLow, treeTop, treeTop, radius);
    }
    mesh.treeStart.push_back(static_cast<int>(out.size()));
    return mesh;
}

}  // namespace desktop

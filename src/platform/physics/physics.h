// Ray casts and world settings of the running engine's physics.
//
//     engine::RaycastHit hit;
//     if (engine::Physics::Raycast(origin, direction, hit, 1000.0f, engine::LayerMask::Of(8))) {
//         hit.collider->gameObject().CompareTag("pigeon");
//     }
//
// A ray returns the nearest collider it meets within the maximum distance whose layer is in the
// mask, trigger volumes included. Inactive objects and disabled colliders are never hit. A
// collider that contains the ray's origin is not hit by it (the ray leaves it without meeting
// its surface). Equal distances go to the collider enabled first.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/math/vector.h"

namespace engine {

class Collider;
class GameObject;

namespace LayerMask {
inline constexpr std::uint32_t Everything = 0xffffffffu;
constexpr std::uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Of(layer)) != 0u; }
}  // namespace LayerMask

// Layers with a fixed meaning: objects on IgnoreRaycast are left out of the default mask.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
}  // namespace Layers

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    GameObject& gameObject() const;
};

class Physics {
public:
    // Every layer except IgnoreRaycast.
    static constexpr std::uint32_t DefaultRaycastLayers = ~LayerMask::Of(Layers::IgnoreRaycast);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = DefaultRaycastLayers);
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::uint32_t layerMask = DefaultRaycastLayers);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

}  // namespace engine

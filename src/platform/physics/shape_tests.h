// Geometry of the physics world: overlap tests between spheres and oriented boxes, and ray
// tests against them.
#pragma once

#include <optional>

#include "platform/physics/collider.h"

namespace engine::shapes {

bool Overlap(const WorldShape& a, const WorldShape& b);

// The radius of a sphere about the shape's centre that holds the whole shape.
float BoundingRadius(const WorldShape& s);

// Overlap at any moment while `a` moves by `motion` relative to `b` (its shape being the end of
// that move), tested at steps no longer than half the smaller volume.
bool SweptOverlap(const WorldShape& a, const Vector3& motion, const WorldShape& b);

struct RayResult {
    float distance = 0.0f;
    Vector3 normal{0.0f, 0.0f, 0.0f};
};

// Where a ray from origin along the unit direction first enters the shape, within maxDistance.
// None when the origin lies inside the shape.
std::optional<RayResult> Ray(const WorldShape& shape, const Vector3& origin, const Vector3& direction,
                             float maxDistance);

}  // namespace engine::shapes

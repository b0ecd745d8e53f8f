// Sphere and oriented-box geometry: separating-axis overlap tests and slab ray tests.
#include "platform/physics/shape_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/rotation.h"

namespace engine::shapes {
namespace {

// Answers whether spheres and oriented boxes overlap, at rest or along a move, and where a ray
// first enters one. Overlap picks a pair test by the two kinds, and SweptOverlap repeats it at
// points along the path, spaced by SmallestReach. Ray picks the sphere or the box routine, and
// both give nothing for an origin inside the shape. Box tests work in a box's own frame, where its
// faces line up with the axes. Touching counts as overlap, and nothing is kept between calls.
bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return vec::SqrMagnitude(a.center - b.center) <= reach * reach;
}

// Clamping the sphere's centre, in the box's frame, gives the box's nearest point. With half
// extents of 1, a centre at (3, 0, 0) clamps to (1, 0, 0), a squared distance of 4, so a radius of
// 2 just touches. A centre inside the box clamps to itself and overlaps at distance 0.
bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    const Vector3 local = rot::Inverse(box.rotation) * (sphere.center - box.center);
    const Vector3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    return vec::SqrMagnitude(local - nearest) <= sphere.radius * sphere.radius;
}

// The fifteen separating axes of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    float r[3][3];
    float absR[3][3];
    // A small slack keeps nearly parallel edges from producing a false separating axis.
    constexpr float kSlack = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The columns of ra and rb are the boxes' axes in world space, so r[i][j] is the
            // cosine between a's axis i and b's axis j.
            r[i][j] = vec::Dot(ra[i], rb[j]);
            absR[i][j] = std::abs(r[i][j]) + kSlack;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {vec::Dot(d, ra[0]), vec::Dot(d, ra[1]), vec::Dot(d, ra[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float reach = ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > reach) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float reach = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j];
        const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(along) > reach) return false;
    }
    // The axes here are cross products of one edge direction from each box. They need no
    // normalising, since both sides of the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float reach = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j] + eb[j1] * absR[i][j2] +
                                eb[j2] * absR[i][j1];
            const float along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(along) > reach) return false;
        }
    }
    return true;
}

float SmallestReach(const WorldShape& s) {
    if (s.kind == ColliderShape::Sphere) return s.radius;
    return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
}

// With dir of unit length the hit solves t² + 2bt + c = 0, and the smaller root is the entry. From
// (-3, 0, 0) along +x towards a unit sphere at the origin, b is -3, c is 8 and the discriminant 1,
// so the distance is 2.
std::optional<RayResult> RaySphere(const WorldShape& s, const Vector3& origin, const Vector3& dir,
                                   float maxDistance) {
    const Vector3 m = origin - s.center;
    const float c = vec::SqrMagnitude(m) - s.radius * s.radius;
    if (c <= 0.0f) return std::nullopt;  // starts inside
    const float b = vec::Dot(m, dir);
    if (b > 0.0f) return std::nullopt;  // outside and pointing away
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    const float distance = -b - std::sqrt(discriminant);
    if (distance > maxDistance) return std::nullopt;
    RayResult result;
    result.distance = std::max(distance, 0.0f);
    result.normal = vec::Normalized(origin + dir * result.distance - s.center);
    return result;
}

std::optional<RayResult> RayBox(const WorldShape& s, const Vector3& origin, const Vector3& dir,
                                float maxDistance) {
    const Quaternion inverse = rot::Inverse(s.rotation);
    // A shift and a rotation keep lengths, so distances found in the box's frame hold in the world
    // too.
    const Vector3 o = inverse * (origin - s.center);
    const Vector3 d = inverse * dir;
    const Vector3& h = s.halfExtents;
    if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return std::nullopt;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing by a component this small would blow up. Inside the slab, such a ray gets no
        // limit from this axis.
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(o[axis]) > h[axis]) return std::nullopt;  // parallel and outside the slab
            continue;
        }
        const float inv = 1.0f / d[axis];
        float near = (-h[axis] - o[axis]) * inv;
        float far = (h[axis] - o[axis]) * inv;
        float sign = -1.0f;  // entering through the negative face
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        // The ray is in the box only once it is within every slab, so the latest entry names the
        // face that is hit and the earliest exit ends the stretch.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, far);
    }
    // The origin is outside, so a hit enters the box ahead of it.
    if (enterAxis < 0 || enter > leave || enter < 0.0f) return std::nullopt;
    if (enterAxis < 0 || enter > maxDistance) return std::nullopt;
    Vector3 localNormal{0.0f, 0.0f, 0.0f};
    localNormal[enterAxis] = enterSign;
    RayResult result;
    result.distance = enter;
    result.normal = s.rotation * localNormal;
    return result;
}

}  // namespace

float BoundingRadius(const WorldShape& s) {
    return s.kind == ColliderShape::Sphere ? s.radius : vec::Magnitude(s.halfExtents);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    const bool aSphere = a.kind == ColliderShape::Sphere;
    const bool bSphere = b.kind == ColliderShape::Sphere;
    if (aSphere && bSphere) return SphereSphere(a, b);
    if (aSphere) return SphereBox(a, b);
    // SphereBox takes the sphere first, and overlap is symmetric, so the arguments can be swapped.
    if (bSphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

bool SweptOverlap(const WorldShape& a, const Vector3& motion, const WorldShape& b) {
    if (Overlap(a, b)) return true;
    const float length = vec::Magnitude(motion);
    if (length < 1e-6f) return false;
    // Half the thinner shape's reach keeps a sample from stepping over it; the floor avoids a zero
    // step for flat shapes.
    const float step = std::max(0.5f * std::min(SmallestReach(a), SmallestReach(b)), 1e-3f);
    constexpr int kMostSamples = 64;
    const int samples = std::min(kMostSamples, static_cast<int>(std::ceil(length / step)));
    WorldShape moved = a;
    for (int k = 0; k < samples; ++k) {
        // Samples run from the start of the move towards its end, which was tested above. Radii
        // 0.5 and 0.25 give a step of 0.125, so a move of 1 takes 8 samples, with back going from
        // 1 down to 1/8.
        const float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
        moved.center = a.center - motion * back;
        if (Overlap(moved, b)) return true;
    }
    return false;
}

std::optional<RayResult> Ray(const WorldShape& shape, const Vector3& origin, const Vector3& direction,
                             float maxDistance) {
    if (shape.kind == ColliderShape::Sphere) return RaySphere(shape, origin, direction, maxDistance);
    return RayBox(shape, origin, direction, maxDistance);
}

}  // namespace engine::shapes

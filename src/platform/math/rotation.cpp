// Rotation helpers: conversions between Euler angles, axes, directions and quaternions.
#include "platform/math/rotation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

float vec::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(vec::SqrMagnitude(from) * vec::SqrMagnitude(to));
    if (denominator < 1e-12f) return 0.0f;
    const float cosine = std::clamp(vec::Dot(from, to) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

namespace rot {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), vec::Normalized(axis));
}

namespace {

// AngleAxis about one of the world's axes, which are of length one already. An angle of exactly
// +0 (a turn about one axis only, the common case) is the turn sin(0) and cos(0) give: none.
Quaternion AboutWorldAxis(float degrees, const Vector3& axis) {
    if (std::bit_cast<std::uint32_t>(degrees) == 0u) return Quaternion(1.0f, axis * 0.0f);
    return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
    // Applied z first, then x, then y: the y turn is outermost.
    return AboutWorldAxis(y, vec::up) * AboutWorldAxis(x, vec::right) * AboutWorldAxis(z, vec::forward);
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value just below 0 can round back up to exactly 360.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

Vector3 EulerAngles(const Quaternion& q) {
    // Rows of the matrix of Ry * Rx * Rz read back the three angles.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[column][row].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vector3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
                   WrapDegrees(glm::degrees(z)));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = vec::Normalized(forward);
    if (vec::SqrMagnitude(z) < 1e-12f) return identity;
    Vector3 x = vec::Cross(up, z);
    if (vec::SqrMagnitude(x) < 1e-12f) {
        // Forward parallel to up: any sideways axis will do; pick one that keeps it stable.
        x = vec::Cross(std::abs(z.y) < 0.9f ? vec::up : vec::forward, z);
    }
    x = vec::Normalized(x);
    const Vector3 y = vec::Cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quaternion target = b;
    if (glm::dot(a, b) < 0.0f) target = -b;  // the shorter arc
    return glm::normalize(glm::slerp(a, target, t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(dot));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-4f || angle <= maxDegrees) return to;
    return Slerp(from, to, maxDegrees / angle);
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

}  // namespace rot
}  // namespace engine

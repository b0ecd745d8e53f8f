// Rotation helpers with the world's conventions: unit quaternions (x, y, z, w); Euler angles in
// degrees applied z, then x, then y; LookRotation turns +z onto a direction keeping +y near up.
#pragma once

#include "platform/math/vector.h"

namespace engine::rot {

inline const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};  // glm stores w first in its constructor

// Builds from components in the world's (x, y, z, w) order.
inline Quaternion FromXYZW(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }

Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }

// Euler angles of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);

Quaternion AngleAxis(float degrees, const Vector3& axis);

// The rotation that turns +z onto forward with +y as close as possible to up.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec::up);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// Turns from towards to by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);

Quaternion Inverse(const Quaternion& q);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

// Wraps an angle into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine::rot

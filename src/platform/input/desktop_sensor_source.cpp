// From a look direction to a phone's readings. The phone's own frame is right-handed with z out
// of the screen; the game world and the phone's "back camera" frame are left-handed. Mirroring
// z takes one to the other: a vector (x, y, z) becomes (x, y, -z) and a rotation (x, y, z, w)
// becomes (-x, -y, z, w).
#include "platform/input/desktop_sensor_source.h"

#include <algorithm>
#include <cmath>

#include "platform/math/rotation.h"

namespace engine {
namespace {

Vector3 Mirror(const Vector3& v) { return {v.x, v.y, -v.z}; }
Quaternion Mirror(const Quaternion& q) { return rot::FromXYZW(-q.x, -q.y, q.z, q.w); }

}  // namespace

void DesktopSensorSource::SetLook(float yawDegrees, float pitchDegrees) {
    yaw_ = rot::WrapDegrees(yawDegrees);
    pitch_ = std::clamp(pitchDegrees, -kMaxPitch, kMaxPitch);
}

Quaternion DesktopSensorSource::DeviceOrientation() const {
    // Landscape: the phone is rolled a quarter turn about its back axis.
    const float roll = holding_ == DeviceHolding::Landscape ? 90.0f : 0.0f;
    return rot::Euler(-pitch_, yaw_, roll);
}

void DesktopSensorSource::Sample(double realtimeSeconds) {
    const Quaternion device = DeviceOrientation();
    const Quaternion toDevice = rot::Inverse(device);
    // The reference frame (east, north, up) seen from the game world is the world turned a
    // quarter turn about east, mirrored.
    attitude_ = glm::normalize(Mirror(rot::Euler(-90.0f, 0.0f, 0.0f) * device));
    gravity_ = Mirror(toDevice * vec::down);

    // The compass reports at its own pace; between readings its vector and timestamp stay.
    if (!sampled_ || realtimeSeconds >= timestamp_ + kCompassInterval - 1e-9) {
        const float dip = glm::radians(kFieldInclination);
        const Vector3 world{0.0f, -kFieldStrength * std::sin(dip), kFieldStrength * std::cos(dip)};
        field_ = Mirror(toDevice * world);
        // A reading always carries a timestamp after the last one, also at time 0.
        timestamp_ = sampled_ ? realtimeSeconds : std::max(realtimeSeconds, 1e-6);
        sampled_ = true;
    }
}

}  // namespace engine

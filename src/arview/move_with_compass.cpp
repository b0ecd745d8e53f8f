// The compass orientation is built from gravity and the horizontal part of the field: up is
// against gravity and forward is magnetic north, both in the device's frame.
#include "arview/move_with_compass.h"

#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/gui.h"
#include "platform/input/sensors.h"
#include "platform/math/rotation.h"

namespace {

// The engine's text form of vectors and rotations: components in parentheses.
std::string Text(const engine::Vector3& v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

std::string Text(const engine::Quaternion& q) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(5);
    out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
    return out.str();
}

// A reading this close to zero gives no direction.
constexpr float kTiny = 0.00001f;

}  // namespace

void MoveWithCompass::Start() {
    engine::Gyroscope::SetEnabled(true);
    engine::Compass::SetEnabled(true);
}

void MoveWithCompass::Update() {
    using engine::rot::Euler;
    using engine::rot::Inverse;
    gyroOrientation = Euler(90.0f, 0.0f, 0.0f) * engine::Gyroscope::attitude() * Euler(0.0f, 0.0f, 90.0f);

    const double timestamp = engine::Compass::timestamp();
    if (timestamp > _lastCompassUpdateTime) {
        _lastCompassUpdateTime = timestamp;
        const engine::Vector3 gravity = engine::Gyroscope::gravity();
        const engine::Vector3 g =
            engine::vec::Magnitude(gravity) > kTiny ? engine::vec::Normalized(gravity) : engine::vec::zero;
        const engine::Vector3 m = engine::Compass::rawVector();
        const engine::Vector3 h = m - engine::vec::Dot(g, m) * g;
        // Without gravity or a horizontal field there is no heading to take: the reading is
        // used up and the correction keeps its target.
        if (engine::vec::Magnitude(g) > kTiny && engine::vec::Magnitude(h) > kTiny) {
            _compassOrientation =
                Euler(180.0f, 0.0f, 0.0f) * Inverse(engine::rot::LookRotation(h, -g)) * Euler(0.0f, 0.0f, 90.0f);
            _targetCorrection = _compassOrientation * Inverse(gyroOrientation);
        }
    }

    // Float rounding must not tip an exact 45 degrees over the threshold.
    if (engine::rot::Angle(_correction, _targetCorrection) > kJumpAngle + 1e-3f) {
        _correction = _targetCorrection;
    } else {
        _correction = engine::rot::Slerp(_correction, _targetCorrection, kBlend);
    }
    transform().SetRotation(_correction * gyroOrientation);
}

void MoveWithCompass::LateUpdate() {
    constexpr float kLineHeight = 20.0f;
    constexpr float kLineWidth = 1200.0f;
    // Fourteen numbers formatted every frame cost more than the rest of the view's work.
    if (!engine::GUI::Shown()) return;
    engine::GUI::Label(engine::Rect{10.0f, 10.0f, kLineWidth, kLineHeight}, OrientationLine());
    engine::GUI::Label(engine::Rect{10.0f, 10.0f + kLineHeight, kLineWidth, kLineHeight}, ReadingLine());
}

std::string MoveWithCompass::OrientationLine() const {
    return "gyroOrientation " + Text(gyroOrientation) + " _correction " + Text(_correction);
}

std::string MoveWithCompass::ReadingLine() const {
    return Text(engine::Gyroscope::attitude()) + " Magnetometer reading: " + Text(engine::Compass::rawVector());
}

// Sensor readings made from look controls: the yaw and pitch that a mouse or keys ask for are
// turned into what a phone held that way would report (attitude, gravity and a geomagnetic
// field with a fresh compass timestamp about ten times a second), so that the game's
// orientation drivers turn the camera exactly to that yaw and pitch.
//
// The world that the readings describe is the game's: +z magnetic north, +y up, +x east; the
// phone's back camera looks along the requested direction. Yaw turns right from north, pitch
// turns up from the horizon, in degrees.
#pragma once

#include "platform/input/sensor_source.h"

namespace engine {

// How the phone is held while it looks: its long side level (landscape, the game's screen) or
// upright (portrait).
enum class DeviceHolding { Landscape, Portrait };

class DesktopSensorSource : public SensorSource {
public:
    static constexpr float kMaxPitch = 89.0f;
    static constexpr double kCompassInterval = 0.1;
    // A field of 48 microtesla dipping 60 degrees below the horizon, towards north.
    static constexpr float kFieldStrength = 48.0f;
    static constexpr float kFieldInclination = 60.0f;

    DesktopSensorSource() = default;
    explicit DesktopSensorSource(DeviceHolding holding) : holding_(holding) {}

    // Sets the look; pitch is kept within +-kMaxPitch, yaw wrapped into [0, 360).
    void SetLook(float yawDegrees, float pitchDegrees);
    void Turn(float yawDeltaDegrees, float pitchDeltaDegrees) { SetLook(yaw_ + yawDeltaDegrees, pitch_ + pitchDeltaDegrees); }
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    void SetHolding(DeviceHolding holding) { holding_ = holding; }
    DeviceHolding holding() const { return holding_; }

    // The orientation of the phone in the world (its left-handed frame: x right, y top,
    // z out of the back) for the current look.
    Quaternion DeviceOrientation() const;

    bool hasGyroscope() const override { return true; }
    bool hasCompass() const override { return true; }
    void Sample(double realtimeSeconds) override;

    Quaternion attitude() const override { return attitude_; }
    Vector3 gravity() const override { return gravity_; }
    Vector3 compassRawVector() const override { return field_; }
    double compassTimestamp() const override { return timestamp_; }

private:
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    DeviceHolding holding_ = DeviceHolding::Landscape;
    Quaternion attitude_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 gravity_{0.0f, -1.0f, 0.0f};
    Vector3 field_{0.0f, 0.0f, 0.0f};
    double timestamp_ = 0.0;
    bool sampled_ = false;
};

}  // namespace engine

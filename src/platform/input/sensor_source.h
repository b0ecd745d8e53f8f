// Where the motion sensors' readings come from: a real device, the desktop's look controls, or a
// test. Readings are in the device's own frame, as a phone reports them:
//   device frame  right-handed; x to the right of the screen, y to its top, z out of the screen
//                 towards the user (the phone held upright in portrait)
//   attitude      the rotation that takes device-frame vectors into the reference frame
//                 (x east, y magnetic north, z up; right-handed)
//   gravity       the direction of gravity in the device frame, in units of g (it points to the
//                 ground: (0, -1, 0) for a phone held upright in portrait)
//   raw field     the geomagnetic field in the device frame, in microtesla
//   timestamp     seconds (of real time since start) of the latest compass reading
#pragma once

#include "platform/math/vector.h"

namespace engine {

class SensorSource {
public:
    virtual ~SensorSource() = default;

    virtual bool hasGyroscope() const = 0;
    virtual bool hasCompass() const = 0;
    // Called at the start of every frame with the real time since start.
    virtual void Sample(double /*realtimeSeconds*/) {}

    virtual Quaternion attitude() const = 0;
    virtual Vector3 gravity() const = 0;
    virtual Vector3 compassRawVector() const = 0;
    virtual double compassTimestamp() const = 0;
};

// Readings a test sets directly; they are reported exactly as set.
class TestSensorSource : public SensorSource {
public:
    bool gyroscopePresent = true;
    bool compassPresent = true;
    Quaternion attitudeReading{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 gravityReading{0.0f, -1.0f, 0.0f};
    Vector3 rawVectorReading{0.0f, 0.0f, 0.0f};
    double timestampReading = 0.0;

    bool hasGyroscope() const override { return gyroscopePresent; }
    bool hasCompass() const override { return compassPresent; }
    Quaternion attitude() const override { return attitudeReading; }
    Vector3 gravity() const override { return gravityReading; }
    Vector3 compassRawVector() const override { return rawVectorReading; }
    double compassTimestamp() const override { return timestampReading; }
};

}  // namespace engine

// The gyroscope and the compass as the game reads them, and the sensor source behind them.
// A sensor reads as nothing (identity attitude, zero vectors, timestamp 0) until it is enabled,
// and on a device that lacks it. With no source installed the engine uses a desktop source
// held still, looking north at the horizon.
#pragma once

#include <memory>
#include <utility>

#include "platform/core/engine_system.h"
#include "platform/input/sensor_source.h"

namespace engine {

class Gyroscope {
public:
    static bool enabled();
    static void SetEnabled(bool enabled);
    static Quaternion attitude();
    static Vector3 gravity();
};

class Compass {
public:
    static bool enabled();
    static void SetEnabled(bool enabled);
    // The geomagnetic field in microtesla, in the device frame.
    static Vector3 rawVector();
    static double timestamp();
};

// What the device offers.
class SensorInfo {
public:
    static bool supportsGyroscope();
    static bool supportsCompass();
};

// The engine system that holds the source and the enabled switches and samples the source at
// the start of every frame.
class Sensors : public EngineSystem {
public:
    Sensors();
    ~Sensors() override;

    // Replaces the source of the running engine; returns the installed one.
    template <class T, class... Args>
    static T& Install(Args&&... args) {
        auto source = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *source;
        Current().SetSource(std::move(source));
        return ref;
    }
    static Sensors& Current();

    void SetSource(std::unique_ptr<SensorSource> source);
    SensorSource& source() { return *source_; }
    const SensorSource& source() const { return *source_; }

    bool gyroEnabled = false;
    bool compassEnabled = false;

    void OnFrameBegin() override;

private:
    std::unique_ptr<SensorSource> source_;
};

}  // namespace engine

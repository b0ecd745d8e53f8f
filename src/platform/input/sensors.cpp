// The sensor facades over the running engine's sensor system.
#include "platform/input/sensors.h"

#include "platform/core/engine.h"
#include "platform/input/desktop_sensor_source.h"
#include "platform/math/rotation.h"

namespace engine {

Sensors::Sensors() : source_(std::make_unique<DesktopSensorSource>()) {
    // Created on first use, possibly mid-frame: the readings are there at once.
    const Engine* e = Engine::TryCurrent();
    source_->Sample(e ? e->realtimeSinceStartup() : 0.0);
}
Sensors::~Sensors() = default;

Sensors& Sensors::Current() { return Engine::Current().System<Sensors>(); }

void Sensors::SetSource(std::unique_ptr<SensorSource> source) {
    source_ = source ? std::move(source) : std::make_unique<DesktopSensorSource>();
    source_->Sample(Engine::Current().realtimeSinceStartup());
}

void Sensors::OnFrameBegin() { source_->Sample(Engine::Current().realtimeSinceStartup()); }

namespace {

bool GyroLive() {
    const Sensors& s = Sensors::Current();
    return s.gyroEnabled && s.source().hasGyroscope();
}

bool CompassLive() {
    const Sensors& s = Sensors::Current();
    return s.compassEnabled && s.source().hasCompass();
}

}  // namespace

bool Gyroscope::enabled() { return Sensors::Current().gyroEnabled; }
void Gyroscope::SetEnabled(bool enabled) { Sensors::Current().gyroEnabled = enabled; }
Quaternion Gyroscope::attitude() { return GyroLive() ? Sensors::Current().source().attitude() : rot::identity; }
Vector3 Gyroscope::gravity() { return GyroLive() ? Sensors::Current().source().gravity() : vec::zero; }

bool Compass::enabled() { return Sensors::Current().compassEnabled; }
void Compass::SetEnabled(bool enabled) { Sensors::Current().compassEnabled = enabled; }
Vector3 Compass::rawVector() { return CompassLive() ? Sensors::Current().source().compassRawVector() : vec::zero; }
double Compass::timestamp() { return CompassLive() ? Sensors::Current().source().compassTimestamp() : 0.0; }

bool SensorInfo::supportsGyroscope() {
    // Asking does not plug the sensors in: they join the frame where the game first reads them,
    // so a start-up check leaves the order of the frame's systems as it was.
    const Sensors* sensors = Engine::Current().FindSystem<Sensors>();
    return sensors ? sensors->source().hasGyroscope() : DesktopSensorSource().hasGyroscope();
}
bool SensorInfo::supportsCompass() { return Sensors::Current().source().hasCompass(); }

}  // namespace engine

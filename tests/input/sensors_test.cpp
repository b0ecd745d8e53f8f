// The sensor facades: enabling, the installed source, and the desktop source's readings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/desktop_sensor_source.h"
#include "platform/input/sensors.h"
#include "platform/math/rotation.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineHarness;

TEST(Sensors, ReadNothingUntilEnabledThenTheSourceAsSet) {
    EngineHarness h;
    auto& source = Sensors::Install<TestSensorSource>();
    source.attitudeReading = rot::FromXYZW(0.1f, 0.2f, 0.3f, 0.927362f);
    source.gravityReading = {0.0f, 0.0f, -1.0f};
    source.rawVectorReading = {10.0f, -20.0f, 30.0f};
    source.timestampReading = 4.5;

    EXPECT_EQ(Gyroscope::attitude(), rot::identity);
    EXPECT_EQ(Gyroscope::gravity(), vec::zero);
    EXPECT_EQ(Compass::rawVector(), vec::zero);
    EXPECT_EQ(Compass::timestamp(), 0.0);

    Gyroscope::SetEnabled(true);
    Compass::SetEnabled(true);
    EXPECT_EQ(Gyroscope::attitude(), source.attitudeReading);
    EXPECT_EQ(Gyroscope::gravity(), source.gravityReading);
    EXPECT_EQ(Compass::rawVector(), source.rawVectorReading);
    EXPECT_EQ(Compass::timestamp(), 4.5);
}

TEST(Sensors, ADeviceWithoutAGyroscopeSaysSoAndReadsNothing) {
    EngineHarness h;
    auto& source = Sensors::Install<TestSensorSource>();
    source.gyroscopePresent = false;
    source.attitudeReading = rot::Euler(10.0f, 20.0f, 30.0f);
    Gyroscope::SetEnabled(true);
    EXPECT_FALSE(SensorInfo::supportsGyroscope());
    EXPECT_EQ(Gyroscope::attitude(), rot::identity);
    source.gyroscopePresent = true;
    EXPECT_TRUE(SensorInfo::supportsGyroscope());
}

TEST(Sensors, ANewEngineStartsWithAStillDesktopSourceAndSensorsOff) {
    EngineHarness h;
    EXPECT_TRUE(SensorInfo::supportsGyroscope());
    EXPECT_FALSE(Gyroscope::enabled());
    EXPECT_FALSE(Compass::enabled());
}

// What a phone held this way reports: gravity of 1 g, a field of 48 microtesla dipping 60
// degrees, and the two at 30 degrees from each other, whatever the look.
TEST(DesktopSensorSource, ReadingsArePhysicallyConsistentForEveryLook) {
    EngineHarness h;
    auto& source = Sensors::Install<DesktopSensorSource>();
    Gyroscope::SetEnabled(true);
    Compass::SetEnabled(true);
    const std::vector<std::pair<float, float>> looks{{0, 0}, {90, 0}, {200, 35}, {315, -60}, {45, 89}};
    for (auto [yaw, pitch] : looks) {
        SCOPED_TRACE("yaw " + std::to_string(yaw) + " pitch " + std::to_string(pitch));
        source.SetLook(yaw, pitch);
        h.Seconds(0.2);  // past the compass's next reading
        const Vector3 g = Gyroscope::gravity();
        const Vector3 m = Compass::rawVector();
        EXPECT_NEAR(vec::Magnitude(g), 1.0f, 1e-4f);
        EXPECT_NEAR(vec::Magnitude(m), 48.0f, 1e-3f);
        EXPECT_NEAR(vec::Angle(g, m), 30.0f, 0.01f);
        // The attitude takes the device's "down" to the reference frame's down (-z).
        const Vector3 down = Gyroscope::attitude() * g;
        EXPECT_NEAR(down.z, -1.0f, 1e-4f);
    }
}

TEST(DesktopSensorSource, ALevelLandscapePhoneFacingNorth) {
    EngineHarness h;
    Sensors::Install<DesktopSensorSource>();
    Gyroscope::SetEnabled(true);
    Compass::SetEnabled(true);
    h.Frame();
    // Landscape: the phone's x axis points up, so gravity lies along -x; the screen faces the
    // player (south), so the field's northward part points out of the back (-z).
    const Vector3 g = Gyroscope::gravity();
    EXPECT_NEAR(g.x, -1.0f, 1e-5f);
    EXPECT_NEAR(g.y, 0.0f, 1e-5f);
    EXPECT_NEAR(g.z, 0.0f, 1e-5f);
    const Vector3 m = Compass::rawVector();
    EXPECT_NEAR(m.z, -24.0f, 1e-3f);
    EXPECT_NEAR(m.x, -48.0f * std::sin(glm::radians(60.0f)), 1e-3f);
}

TEST(DesktopSensorSource, CompassReportsAboutTenTimesASecondWithRisingTimestamps) {
    EngineHarness h;
    Sensors::Install<DesktopSensorSource>();
    Compass::SetEnabled(true);
    double last = Compass::timestamp();
    EXPECT_GT(last, 0.0);
    int readings = 0;
    for (int frame = 0; frame < 120; ++frame) {
        h.Frame();
        const double now = Compass::timestamp();
        EXPECT_GE(now, last);
        if (now > last) ++readings;
        last = now;
    }
    EXPECT_GE(readings, 19);
    EXPECT_LE(readings, 21);
}

TEST(DesktopSensorSource, KeepsPitchShortOfStraightUpAndWrapsYaw) {
    DesktopSensorSource source;
    source.SetLook(-30.0f, 120.0f);
    EXPECT_FLOAT_EQ(source.yaw(), 330.0f);
    EXPECT_FLOAT_EQ(source.pitch(), DesktopSensorSource::kMaxPitch);
    source.Turn(40.0f, -200.0f);
    EXPECT_NEAR(source.yaw(), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(source.pitch(), -DesktopSensorSource::kMaxPitch);
}

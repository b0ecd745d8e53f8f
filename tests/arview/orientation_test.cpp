// The orientation drivers: the camera's facing for known attitudes, the map marker, the compass
// filter, and the desktop look controls turning the camera.
#include <gtest/gtest.h>

#include "arview/cam_gyro.h"
#include "arview/move_with_compass.h"
#include "arview_fixture.h"
#include "platform/core/gui.h"
#include "platform/input/desktop_sensor_source.h"
#include "platform/input/sensors.h"

using namespace engine;
using arview_testing::ArScene;
using arview_testing::HeadingGap;
using arview_testing::LookOf;

namespace {

// Attitudes in the device's right-handed reference frame (east, north, up).
Quaternion EnuTurn(float degrees, const Vector3& axis) { return rot::AngleAxis(degrees, axis); }

// The attitude is given in the device's frame (x east, y north, z up), but facing and up are in
// the world, where y is up and z is north. Turns follow the right-hand rule, so a positive turn
// about up goes towards west and facing east needs -90.
struct AttitudeCase {
    const char* name;
    Quaternion attitude;
    Vector3 facing;  // where the back camera looks, in the world
    Vector3 up;      // where the top of the phone points
};

}  // namespace

TEST(CamGyro, CameraFacesWhereThePhoneLooks) {
    const Vector3 east{1, 0, 0}, north{0, 1, 0}, up{0, 0, 1};
    // A quarter turn about east raises the phone from flat to upright, and more tilts its view
    // upward: 120 degrees is 30 past upright, so it faces (0, sin 30, cos 30) = (0, 0.5, 0.866).
    // In a product the right-hand turn applies first, so the phone is raised and then swung to its
    // heading.
    const std::vector<AttitudeCase> cases{
        {"flat, face up, top north", rot::identity, {0, -1, 0}, {0, 0, 1}},
        {"upright portrait, facing north", EnuTurn(90, east), {0, 0, 1}, {0, 1, 0}},
        {"upright portrait, facing east", EnuTurn(-90, up) * EnuTurn(90, east), {1, 0, 0}, {0, 1, 0}},
        {"upright portrait, facing south", EnuTurn(180, up) * EnuTurn(90, east), {0, 0, -1}, {0, 1, 0}},
        {"tilted up 30, facing north", EnuTurn(120, east), {0, 0.5f, 0.866025f}, {0, 0.866025f, -0.5f}},
        {"landscape, facing north", EnuTurn(90, east) * EnuTurn(90, up), {0, 0, 1}, {-1, 0, 0}},
    };
    for (const AttitudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each attitude, so that no parent or state left by an earlier driver
        // enters the result.
        ArScene s;
        auto& source = Sensors::Install<TestSensorSource>();
        source.attitudeReading = c.attitude;
        s.camera->AddComponent<CamGyro>();
        s.harness.Frame();
        const Transform& view = s.camera->transform();
        // Checking forward alone would miss a roll about the view axis, which is all that sets
        // landscape apart from portrait facing north.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(view.forward()[i], c.facing[i], 1e-4f);
            EXPECT_NEAR(view.up()[i], c.up[i], 1e-4f);
        }
    }
}

// The driver puts a new parent where the camera stood. The parent's quarter turn about x leads
// from the sensor's z-up frame to the y-up world, and the camera must keep its world position when
// it is moved under it.
TEST(CamGyro, PutsTheCameraUnderCamParentTurnedAQuarterAboutX) {
    ArScene s;
    Sensors::Install<TestSensorSource>();
    s.camera->transform().SetPosition({1, 2, 3});
    CamGyro& driver = s.camera->AddComponent<CamGyro>();
    s.harness.Frame();
    Transform* parent = s.camera->transform().parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->gameObject().name(), "CamParent");
    EXPECT_NEAR(vec::Distance(parent->position(), {1, 2, 3}), 0.0f, 1e-5f);
    EXPECT_NEAR(rot::Angle(parent->rotation(), rot::Euler(90, 0, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(vec::Distance(s.camera->transform().position(), {1, 2, 3}), 0.0f, 1e-5f);
    EXPECT_EQ(driver.thisTransform, &s.camera->transform());
    // The test enables neither sensor, so the driver must have switched both on.
    EXPECT_TRUE(Gyroscope::enabled());
    EXPECT_TRUE(Compass::enabled());
}

// The marker shows the heading the camera had a frame earlier. Each attitude is therefore held for
// two frames: the first turns the camera, the second brings the marker to the same heading.
TEST(CamGyro, MapMarkerLiesFlatAndFollowsLastFramesHeading) {
    ArScene s;
    auto& source = Sensors::Install<TestSensorSource>();
    GameObject& marker = s.scene().CreateObject("MapSign");
    CamGyro& driver = s.camera->AddComponent<CamGyro>();
    driver.MyMapSigne = &marker;
    const Vector3 up{0, 0, 1}, east{1, 0, 0}, north{0, 1, 0};
    // Heading 40 degrees right of north, pitched and rolled.
    const std::vector<Quaternion> attitudes{
        EnuTurn(-40, up) * EnuTurn(90, east),
        EnuTurn(-40, up) * EnuTurn(130, east),
        EnuTurn(-40, up) * EnuTurn(70, east) * EnuTurn(25, north),
    };
    for (const Quaternion& attitude : attitudes) {
        source.attitudeReading = attitude;
        s.harness.Frame();
        const float cameraHeading = s.camera->transform().eulerAngles().y;
        s.harness.Frame();  // the marker takes the heading of the frame before
        const Vector3 e = marker.transform().eulerAngles();
        EXPECT_NEAR(e.x, 90.0f, 0.01f);
        EXPECT_NEAR(HeadingGap(e.z, 0.0f), 0.0f, 0.01f);
        // Compared as a gap round the circle, because the two angles may be written on different
        // sides of the 360 degree wrap.
        EXPECT_NEAR(HeadingGap(e.y, cameraHeading), 0.0f, 0.05f);
    }
}

namespace {

// Readings whose compass orientation is exactly `target`, for a phone whose gyroscope says
// the MoveWithCompass orientation is the identity.
void AimCompass(TestSensorSource& source, const Quaternion& target, double timestamp) {
    // Solves target = Euler(180, 0, 0) * Inverse(look) * Euler(0, 0, 90) for look, the rotation
    // whose forward axis is the horizontal field and whose up axis is against gravity. Both
    // readings are then built from it, at right angles to each other, so none of the field is lost
    // when it is flattened.
    const Quaternion look = rot::Euler(0, 0, 90) * rot::Inverse(target) * rot::Euler(180, 0, 0);
    source.rawVectorReading = look * Vector3(0, 0, 30);
    source.gravityReading = -(look * vec::up);
    source.timestampReading = timestamp;
}

// The attitude is the inverse of the two quarter turns the driver puts round it: Euler(90, 0, 0) *
// Euler(-90, 0, 0) * Euler(0, 0, -90) * Euler(0, 0, 90) is the identity. Any turn seen on the
// camera is then the compass correction alone.
struct CompassScene : ArScene {
    CompassScene() {
        source = &Sensors::Install<TestSensorSource>();
        source->attitudeReading = rot::Euler(-90, 0, 0) * rot::Euler(0, 0, -90);
        driver = &camera->AddComponent<MoveWithCompass>();
    }
    TestSensorSource* source = nullptr;
    MoveWithCompass* driver = nullptr;
};

}  // namespace

// The order of the product matters, since rotations do not commute. The attitude has three
// different angles so that a swapped factor would show.
TEST(MoveWithCompass, GyroOrientationIsTheAttitudeBetweenTwoQuarterTurns) {
    CompassScene s;
    s.source->attitudeReading = rot::Euler(10, 20, 30);
    s.harness.Frame();
    const Quaternion expected = rot::Euler(90, 0, 0) * rot::Euler(10, 20, 30) * rot::Euler(0, 0, 90);
    EXPECT_NEAR(rot::Angle(s.driver->gyroOrientation, expected), 0.0f, 0.01f);
}

// The limit is strict: a gap of exactly 45 degrees is still blended, and 45.1 is taken over in one
// frame. A small gap moves by its share only, so 30 degrees gives 30 * kBlend after the first
// frame.
TEST(MoveWithCompass, CorrectionJumpsOnlyBeyondFortyFiveDegrees) {
    struct Case {
        float degrees;
        bool jumps;
    };
    for (Case c : {Case{30.0f, false}, Case{45.0f, false}, Case{45.1f, true}, Case{120.0f, true}}) {
        SCOPED_TRACE(c.degrees);
        CompassScene s;
        const Quaternion target = rot::AngleAxis(c.degrees, vec::up);
        AimCompass(*s.source, target, 1.0);
        s.harness.Frame();
        EXPECT_NEAR(rot::Angle(s.driver->_targetCorrection, target), 0.0f, 0.01f);
        // The correction starts at the identity, so the target's angle is the whole gap on this
        // first frame.
        const float expectedAngle = c.jumps ? c.degrees : c.degrees * MoveWithCompass::kBlend;
        EXPECT_NEAR(rot::Angle(s.driver->_correction, rot::identity), expectedAngle, 0.01f);
        EXPECT_EQ(s.driver->_lastCompassUpdateTime, 1.0);
        // The camera carries the correction on top of the gyroscope's identity.
        EXPECT_NEAR(rot::Angle(s.camera->transform().rotation(), s.driver->_correction), 0.0f, 0.06f);
    }
}

// The timestamp stays at 1.0, so blending has to go on in frames without a new reading. What is
// left shrinks by the factor 1 - kBlend each frame, giving 40 * (1 - kBlend)^n after n frames,
// which nears zero without reaching it.
TEST(MoveWithCompass, HeldStillTheCorrectionClosesTwoPercentOfTheGapEveryFrame) {
    CompassScene s;
    AimCompass(*s.source, rot::AngleAxis(40.0f, vec::up), 1.0);
    float gap = 40.0f;
    for (int frame = 0; frame < 30; ++frame) {
        s.harness.Frame();
        gap *= 1.0f - MoveWithCompass::kBlend;
        EXPECT_NEAR(rot::Angle(s.driver->_correction, s.driver->_targetCorrection), gap, 0.01f);
    }
    EXPECT_NEAR(rot::Angle(s.driver->_targetCorrection, rot::AngleAxis(40.0f, vec::up)), 0.0f, 0.01f);
}

// The second reading points the opposite way but carries the same timestamp, 2.0, so the target
// must stay at the first one's 90 degrees.
TEST(MoveWithCompass, AnOldTimestampIsNoNewReading) {
    CompassScene s;
    AimCompass(*s.source, rot::AngleAxis(90.0f, vec::up), 2.0);
    s.harness.Frame();
    AimCompass(*s.source, rot::AngleAxis(-90.0f, vec::up), 2.0);
    s.harness.Frame();
    EXPECT_NEAR(rot::Angle(s.driver->_targetCorrection, rot::AngleAxis(90.0f, vec::up)), 0.0f, 0.01f);
}

// Two readings that give no direction: no gravity, then a field wholly along gravity with nothing
// left once flattened. Normalizing such a zero vector would give NaN, which would then stay in the
// correction.
TEST(MoveWithCompass, AReadingWithoutGravityOrHorizontalFieldKeepsTheTarget) {
    CompassScene s;
    AimCompass(*s.source, rot::AngleAxis(90.0f, vec::up), 1.0);
    s.harness.Frame();
    s.source->gravityReading = vec::zero;
    s.source->timestampReading = 2.0;
    s.harness.Frame();
    s.source->gravityReading = {0, -1, 0};
    s.source->rawVectorReading = {0, -40, 0};  // all of it along gravity
    s.source->timestampReading = 3.0;
    s.harness.Frame();
    // The timestamp is taken even from a reading that cannot be used, so that reading is not tried
    // again in the next frame.
    EXPECT_EQ(s.driver->_lastCompassUpdateTime, 3.0);
    EXPECT_NEAR(rot::Angle(s.driver->_targetCorrection, rot::AngleAxis(90.0f, vec::up)), 0.0f, 0.01f);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(s.camera->transform().rotation()[i]));
}

// The label texts are made only while something draws them, so the list stays empty until
// SetDrawn(true) and the frame after it.
TEST(MoveWithCompass, DiagnosticLinesShowTheOrientationAndTheReadings) {
    CompassScene s;
    AimCompass(*s.source, rot::identity, 1.0);
    // Nothing draws the labels yet: none are made.
    s.harness.Frame();
    EXPECT_TRUE(s.harness.engine().System<GuiLabels>().labels().empty());
    s.harness.engine().System<GuiLabels>().SetDrawn(true);
    s.harness.Frame();
    // rfind with start 0 can match only at the beginning, so a result of 0 means the line starts
    // with this text.
    EXPECT_EQ(s.driver->OrientationLine().rfind("gyroOrientation (", 0), 0u);
    EXPECT_NE(s.driver->OrientationLine().find(" _correction ("), std::string::npos);
    EXPECT_NE(s.driver->ReadingLine().find(" Magnetometer reading: ("), std::string::npos);
    // Drawn one under the other at the top left, in the frame's GUI pass.
    const auto& labels = s.harness.engine().System<GuiLabels>().labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, s.driver->OrientationLine());
    EXPECT_EQ(labels[1].text, s.driver->ReadingLine());
    EXPECT_LT(labels[0].rect.y, labels[1].rect.y);
    EXPECT_EQ(labels[0].rect.x, labels[1].rect.x);
}

// The look controls of the desktop turn the camera to the asked yaw and pitch, through either
// driver, holding the phone the way that driver's screen expects.
TEST(DesktopLook, TurnsTheCameraToTheRequestedYawAndPitch) {
    // The headings lie on both sides of 180 and close to 360, where a wrap would show. Pitch stops
    // at 80, because looking straight up leaves no heading to compare.
    const std::vector<std::pair<float, float>> looks{{0, 0},    {30, 10},  {90, -20}, {179, 45},
                                                     {181, -45}, {270, 60}, {345, -5}, {10, 80}};
    for (bool compass : {true, false}) {
        ArScene s;
        // The source has to hold the phone as the driver expects: landscape for MoveWithCompass
        // and portrait for CamGyro.
        auto& source = Sensors::Install<DesktopSensorSource>(compass ? DeviceHolding::Landscape : DeviceHolding::Portrait);
        if (compass) {
            s.camera->AddComponent<MoveWithCompass>();
        } else {
            s.camera->AddComponent<CamGyro>();
        }
        for (auto [yaw, pitch] : looks) {
            SCOPED_TRACE(std::string(compass ? "MoveWithCompass" : "CamGyro") + " yaw " + std::to_string(yaw) +
                         " pitch " + std::to_string(pitch));
            source.SetLook(yaw, pitch);
            // The sensors are read at the start of the frame; one frame later the view is there.
            s.harness.Frame();
            const arview_testing::Look look = LookOf(s.camera->transform().forward());
            // HeadingGap accepts the same direction in either form: for an asked 345, a reported
            // -15 differs by 360, which fmod turns into 0.
            EXPECT_LT(HeadingGap(look.yaw, yaw), 1.0f);
            EXPECT_NEAR(look.pitch, pitch, 1.0f);
            // Upright: the camera's right stays level.
            EXPECT_NEAR(s.camera->transform().right().y, 0.0f, 0.02f);
            // A level right axis also fits a camera rolled by 180 degrees, so up must point upward
            // as well.
            EXPECT_GT(s.camera->transform().up().y, 0.0f);
        }
    }
}

// In the 0.1 s between compass readings the view turns 9 degrees, so a camera that followed the
// compass alone would fall far outside the 0.5 allowed. The gyroscope has to carry the turn in
// between.
TEST(DesktopLook, FollowsATurnBetweenCompassReadingsWithoutLag) {
    ArScene s;
    auto& source = Sensors::Install<DesktopSensorSource>();
    s.camera->AddComponent<MoveWithCompass>();
    s.harness.Frames(10);
    // A steady turn of 90 degrees a second; the compass reports only every 0.1 s.
    for (int frame = 0; frame < 60; ++frame) {
        source.Turn(1.5f, 0.0f);
        s.harness.Frame();
        EXPECT_LT(HeadingGap(LookOf(s.camera->transform().forward()).yaw, source.yaw()), 0.5f);
    }
}

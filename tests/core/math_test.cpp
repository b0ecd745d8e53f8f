// The world's rotation conventions against known values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/math/rotation.h"

using namespace engine;

namespace {

// The sign comes from the four-part product of q with the expected values. For q = (0, 0, 0, -1)
// against (0, 0, 0, 1) it is -1, so w is compared as 1 and the check passes.
void ExpectQuat(const Quaternion& q, float x, float y, float z, float w) {
    // q and -q are the same rotation.
    const float sign = (q.w * w + q.x * x + q.y * y + q.z * z) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * q.x, x, 1e-4f);
    EXPECT_NEAR(sign * q.y, y, 1e-4f);
    EXPECT_NEAR(sign * q.z, z, 1e-4f);
    EXPECT_NEAR(sign * q.w, w, 1e-4f);
}

void ExpectVec(const Vector3& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace

// A turn of 90 degrees holds the sine and cosine of 45 degrees, both 0.7071, on its axis and in w.
// Looking along right is the same turn as 90 about y, so those two rows share their values.
TEST(Rotation, KnownQuaternions) {
    ExpectQuat(rot::Euler(90, 0, 0), 0.7071f, 0, 0, 0.7071f);
    ExpectQuat(rot::LookRotation(vec::right, vec::up), 0, 0.7071f, 0, 0.7071f);
    ExpectQuat(rot::Euler(0, 90, 0), 0, 0.7071f, 0, 0.7071f);
    ExpectQuat(rot::Euler(0, 0, 90), 0, 0, 0.7071f, 0.7071f);
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    const Quaternion q = rot::Euler(30, 40, 50);
    // The product works from the right: z by 50 first, then x by 30, then y by 40.
    const Quaternion composed = rot::Euler(0, 40, 0) * rot::Euler(30, 0, 0) * rot::Euler(0, 0, 50);
    ExpectQuat(q, composed.x, composed.y, composed.z, composed.w);
    // Pitching down 90 degrees turns forward to down in this world.
    ExpectVec(rot::Euler(90, 0, 0) * vec::forward, 0, -1, 0);
    ExpectVec(rot::Euler(0, 90, 0) * vec::forward, 1, 0, 0);
}

// Bit for bit the three turns about the world's axes, each made as AngleAxis makes it, signs of
// zero included: a seeded run repeats only if every value does.
TEST(Rotation, EulerIsBitForBitTheThreeTurnsComposed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 cases[] = {
        {0.0f, 0.0f, 0.0f},     {-0.0f, 0.0f, 0.0f},   {0.0f, -0.0f, -0.0f}, {0.0f, 37.5f, 0.0f},
        {-90.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 90.0f},   {180.0f, 0.0f, 0.0f}, {30.0f, 40.0f, 50.0f},
        {1e-30f, -1e-30f, 0.0f}, {-12.25f, 0.0f, 359.9f}, {0.0f, -720.0f, 0.0f}, {nan, 0.0f, 0.0f},
    };
    for (const Vector3& e : cases) {
        const Quaternion composed =
            rot::AngleAxis(e.y, vec::up) * rot::AngleAxis(e.x, vec::right) * rot::AngleAxis(e.z, vec::forward);
        const Quaternion euler = rot::Euler(e);
        // The bytes are compared because == would take -0.0f for 0.0f and would fail a NaN against
        // itself.
        EXPECT_EQ(std::memcmp(&euler, &composed, sizeof(Quaternion)), 0)
            << e.x << " " << e.y << " " << e.z << ": " << euler.x << " " << euler.y << " " << euler.z << " " << euler.w
            << " against " << composed.x << " " << composed.y << " " << composed.z << " " << composed.w;
    }
}

TEST(Rotation, EulerAnglesReadBackInRange) {
    struct Case { Vector3 in; Vector3 out; };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = rot::EulerAngles(rot::Euler(c.in));
        // The range is half open: a full turn has to read as 0, and -10 as 350.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Compare as rotations: the same rotation can have other angle triples.
        EXPECT_LT(rot::Angle(rot::Euler(e), rot::Euler(c.out)), 0.05f) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
    // A pitch of 10 is far from straight up or down, so the triple comes back as it went in and
    // the angles themselves can be compared.
    ExpectVec(rot::EulerAngles(rot::Euler(10, 20, 30)), 10, 20, 30, 1e-3f);
}

TEST(Rotation, LookRotationKeepsUpAndHandlesDegenerateInput) {
    // The direction is 1.732 long, but turning the unit forward keeps its length at 1, so each
    // part is 1 / 1.732 = 0.57735.
    const Quaternion q = rot::LookRotation(Vector3(1, 1, 1), vec::up);
    ExpectVec(q * vec::forward, 0.57735f, 0.57735f, 0.57735f);
    EXPECT_NEAR((q * vec::right).y, 0.0f, 1e-5f);  // no roll
    // A direction of no length gives identity.
    ExpectQuat(rot::LookRotation(vec::zero), 0, 0, 0, 1);
    // Looking along up itself leaves the roll open, so only forward is checked.
    ExpectVec(rot::LookRotation(vec::up) * vec::forward, 0, 1, 0);
}

TEST(Rotation, SlerpClampsT) {
    const Quaternion a = rot::identity;
    const Quaternion b = rot::Euler(0, 90, 0);
    // t is held to 0..1: 2 ends at b's 90 degrees and does not run on to 180.
    ExpectQuat(rot::Slerp(a, b, -1.0f), 0, 0, 0, 1);
    ExpectQuat(rot::Slerp(a, b, 2.0f), b.x, b.y, b.z, b.w);
    EXPECT_NEAR(rot::Angle(a, rot::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
}

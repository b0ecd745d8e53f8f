// Physics bodies: fixed steps of game time, gravity, the force modes, the kinematic switch and
// the body's hold on its world position.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/time.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

struct BodyTest : ::testing::Test, PhysicsFixture {
    Rigidbody& Body(const std::string& name, Vector3 at, float mass = 1.0f, bool gravity = false) {
        GameObject& o = scene->CreateObject(name);
        o.transform().SetPosition(at);
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.mass = mass;
        body.useGravity = gravity;
        return body;
    }
};

}  // namespace

TEST_F(BodyTest, GravityActsOnlyInFixedStepsOfTwoHundredthsOfGameTime) {
    Rigidbody& body = Body("ball", {0, 100, 0}, 1.0f, true);
    h.Frame();  // 1/60 s: no fixed step has come due yet
    EXPECT_FLOAT_EQ(body.transform().position().y, 100.0f);
    h.Seconds(1.0 - h.kFrame);
    // Fifty steps of 0.02 s: v_n = n g dt, and each step moves by the new velocity.
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
    const float fallen = 9.81f * 0.02f * 0.02f * (50.0f * 51.0f / 2.0f);
    EXPECT_NEAR(body.transform().position().y, 100.0f - fallen, 1e-3f);
}

TEST_F(BodyTest, ForceModesScaleByStepAndMassAsTheirKindSays) {
    struct Case {
        ForceMode mode;
        float mass;
        float push;
        float expectedSpeed;
    };
    const Case cases[] = {
        {ForceMode::Force, 1.0f, 4000.0f, 80.0f},         // one step of 0.02 s, divided by the mass
        {ForceMode::Force, 2.0f, 4000.0f, 40.0f},
        {ForceMode::Acceleration, 2.0f, 100.0f, 2.0f},    // one step, mass ignored
        {ForceMode::Impulse, 2.0f, 10.0f, 5.0f},          // at once, divided by the mass
        {ForceMode::VelocityChange, 4.0f, 3.0f, 3.0f},    // at once, mass ignored
    };
    for (const Case& c : cases) {
        Rigidbody& body = Body("b", {0, 0, 0}, c.mass);
        body.AddForce({0, 0, c.push}, c.mode);
        h.Seconds(0.04);  // two steps: the push acts in the first only
        EXPECT_NEAR(body.velocity().z, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
        body.gameObject().SetActive(false);
    }
}

TEST_F(BodyTest, KinematicBodiesIgnorePhysicsAndLetGoFromWhereTheyAreHeld) {
    Rigidbody& body = Body("stone", {0, 5, 0}, 1.0f, true);
    body.SetKinematic(true);
    body.AddForce({0, 0, 1000}, ForceMode::Impulse);
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(body.transform().position().y, 5.0f);
    EXPECT_FLOAT_EQ(body.velocity().z, 0.0f);

    body.transform().SetPosition({3, 5, 0});  // held somewhere else
    body.SetKinematic(false);
    body.AddForce({0, 0, 10}, ForceMode::VelocityChange);
    h.Seconds(0.1);
    EXPECT_NEAR(body.transform().position().x, 3.0f, 1e-5f);
    EXPECT_GT(body.transform().position().z, 0.9f);

    // Turning kinematic again forgets the flight: a later throw starts from rest.
    body.SetKinematic(true);
    body.SetKinematic(false);
    EXPECT_FLOAT_EQ(body.velocity().z, 0.0f);
}

TEST_F(BodyTest, AMovingBodyOwnsItsWorldPositionWhateverItsParentDoes) {
    GameObject& pouch = scene->CreateObject("pouch");
    pouch.transform().SetPosition({0, 1, 0});
    Rigidbody& body = Body("stone", {0, 0, 0});
    body.transform().SetParent(&pouch.transform(), false);
    body.SetKinematic(true);
    h.Frame();
    EXPECT_NEAR(body.transform().position().y, 1.0f, 1e-5f);  // held: follows the pouch

    body.SetKinematic(false);
    body.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    h.Seconds(0.2);
    const Vector3 before = body.transform().position();
    pouch.transform().SetPosition({50, 1, 0});
    pouch.transform().SetRotation(rot::Euler(0, 90, 0));
    h.Frame();
    // The parent swung away, the stone flew on in a straight line.
    EXPECT_NEAR(body.transform().position().x, before.x, 1e-4f);
    EXPECT_GE(body.transform().position().z, before.z);
    EXPECT_EQ(body.transform().parent(), &pouch.transform());

    // Code that places the body is obeyed.
    body.transform().SetPosition({7, 7, 7});
    h.Seconds(0.02);
    EXPECT_NEAR(body.transform().position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(body.transform().position().y, 7.0f, 1e-4f);
}

TEST_F(BodyTest, NothingMovesWhileTheTimeScaleIsZero) {
    Rigidbody& body = Body("ball", {0, 10, 0}, 1.0f, true);
    body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    Time::SetTimeScale(0.0f);
    h.Frames(120);
    EXPECT_FLOAT_EQ(body.transform().position().y, 10.0f);
    EXPECT_FLOAT_EQ(body.transform().position().z, 0.0f);
    Time::SetTimeScale(1.0f);
    h.Seconds(0.1);
    EXPECT_LT(body.transform().position().y, 10.0f);
    EXPECT_GT(body.transform().position().z, 0.0f);
}

TEST_F(BodyTest, ADeactivatedBodyComesBackAtRest) {
    Rigidbody& body = Body("ball", {0, 0, 0});
    body.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    h.Seconds(0.1);
    body.gameObject().SetActive(false);
    body.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(body.velocity().z, 0.0f);
    const float z = body.transform().position().z;
    h.Seconds(0.1);
    EXPECT_FLOAT_EQ(body.transform().position().z, z);
}

// Trigger enter events: both objects hear of an overlap when it starts, once, in a fixed step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/time.h"

using namespace engine;
using physics_test::PhysicsFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct TriggerTest : ::testing::Test, PhysicsFixture {};

}  // namespace

TEST_F(TriggerTest, BothObjectsHearOnceWhenAnOverlapStarts) {
    GameObject& bird = Sphere("bird", {0, 0, 0}, 0.5f, true);
    GameObject& stone = Sphere("stone", {5, 0, 0}, 0.2f, false);
    h.Seconds(0.1);
    EXPECT_THAT(Entries(bird), IsEmpty());

    stone.transform().SetPosition({0.6f, 0, 0});
    h.Seconds(0.1);
    EXPECT_THAT(Entries(bird), ElementsAre("stone"));
    EXPECT_THAT(Entries(stone), ElementsAre("bird"));

    // Staying inside says nothing more; leaving and coming back is a new entry.
    h.Seconds(0.5);
    stone.transform().SetPosition({5, 0, 0});
    h.Seconds(0.1);
    stone.transform().SetPosition({0, 0, 0});
    h.Seconds(0.1);
    EXPECT_THAT(Entries(bird), ElementsAre("stone", "stone"));
}

TEST_F(TriggerTest, EventsNeedATriggerOnOneSideAndComeWithTheFixedStep) {
    GameObject& a = Box("solidA", {0, 0, 0}, {1, 1, 1}, false);
    GameObject& b = Sphere("solidB", {0.5f, 0, 0}, 0.5f, false);
    GameObject& volume = Box("volume", {0, 0, 0}, {4, 4, 4}, true);
    h.Frame();  // 1/60 s: the first fixed step is not yet due
    EXPECT_THAT(Entries(volume), IsEmpty());
    h.Frame();
    EXPECT_THAT(Entries(a), ElementsAre("volume"));  // two solids never report each other
    EXPECT_THAT(Entries(b), ElementsAre("volume"));
    EXPECT_THAT(Entries(volume), ElementsAre("solidA", "solidB"));
}

TEST_F(TriggerTest, AColliderSwitchedOnInsideAVolumeEntersIt) {
    GameObject& explosion = Sphere("explosion", {0, 0, 0}, 6.0f, true);
    auto* blast = explosion.GetComponent<SphereCollider>();
    blast->SetEnabled(false);
    GameObject& bird = Sphere("bird", {2, 0, 0}, 0.5f, true);
    GameObject& parked = Sphere("parked", {-2, 0, 0}, 0.5f, true);
    parked.SetActive(false);
    h.Seconds(0.1);
    EXPECT_THAT(Entries(bird), IsEmpty());

    blast->SetEnabled(true);
    h.Seconds(0.1);
    EXPECT_THAT(Entries(bird), ElementsAre("explosion"));

    // Off and on again while still overlapping: a fresh start.
    blast->SetEnabled(false);
    h.Seconds(0.1);
    blast->SetEnabled(true);
    h.Seconds(0.1);
    EXPECT_THAT(Entries(bird), ElementsAre("explosion", "explosion"));

    // An object activated inside the volume enters it too; while inactive it heard nothing.
    EXPECT_THAT(Entries(parked), IsEmpty());
    parked.SetActive(true);
    h.Seconds(0.1);
    EXPECT_THAT(Entries(parked), ElementsAre("explosion"));
}

TEST_F(TriggerTest, NothingIsReportedWhileTheTimeScaleIsZero) {
    GameObject& bird = Sphere("bird", {0, 0, 0}, 0.5f, true);
    GameObject& stone = Sphere("stone", {5, 0, 0}, 0.2f, false);
    h.Seconds(0.1);
    Time::SetTimeScale(0.0f);
    stone.transform().SetPosition({0, 0, 0});
    h.Frames(60);
    EXPECT_THAT(Entries(bird), IsEmpty());
    Time::SetTimeScale(1.0f);
    h.Seconds(0.05);
    EXPECT_THAT(Entries(bird), ElementsAre("stone"));
}

TEST_F(TriggerTest, AHandlerThatSwitchesItsObjectOffEndsItsOwnPartOnly) {
    // The bird dies on the first entry: its other components hear no more, the stone still hears.
    struct DieOnEntry : Behaviour<DieOnEntry> {
        void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
    };
    GameObject& bird = scene->CreateObject("bird");
    bird.AddComponent<SphereCollider>().isTrigger = true;
    bird.AddComponent<DieOnEntry>();
    bird.AddComponent<physics_test::EntryLog>();
    GameObject& stone = Sphere("stone", {0, 0, 0}, 0.2f, false);
    GameObject& other = Sphere("other", {0.1f, 0, 0}, 0.2f, false);
    h.Seconds(0.05);
    EXPECT_FALSE(bird.activeSelf());
    EXPECT_THAT(Entries(bird), IsEmpty());
    EXPECT_THAT(Entries(stone), ElementsAre("bird"));
    EXPECT_THAT(Entries(other), IsEmpty());  // the bird was gone before this pair's turn
}

TEST_F(TriggerTest, AFastBodyCannotSlipThroughAThinVolumeBetweenSteps) {
    GameObject& wall = Box("wall", {0, 0, 10}, {4, 4, 0.1f}, true);
    GameObject& stone = Sphere("stone", {0, 0, 0}, 0.1f, false);
    Rigidbody& body = stone.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.AddForce({0, 0, 4000}, ForceMode::Force);  // 80 units per second, 1.6 per step
    h.Seconds(0.5);
    EXPECT_GT(stone.transform().position().z, 20.0f);
    EXPECT_THAT(Entries(wall), ElementsAre("stone"));
}

TEST_F(TriggerTest, RotatedBoxesOverlapByTheirTrueShape) {
    // Two long thin boxes: crossed at 45° around y they meet only near their centres.
    GameObject& beam = Box("beam", {0, 0, 0}, {10, 0.2f, 0.2f}, true);
    GameObject& bar = Box("bar", {4, 0, 3}, {10, 0.2f, 0.2f}, false);
    bar.transform().SetRotation(rot::Euler(0, 45, 0));
    h.Seconds(0.1);
    EXPECT_THAT(Entries(beam), IsEmpty());  // the axis-aligned bounds would overlap, the boxes do not
    bar.transform().SetPosition({1, 0, 0});
    h.Seconds(0.1);
    EXPECT_THAT(Entries(beam), ElementsAre("bar"));
}

// Ray casts: the nearest hit within the distance on the mask's layers, triggers included;
// inactive objects and disabled colliders are never hit.
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// HitName turns a cast into a plain name, so hits and misses can sit in one table of expected
// strings. A miss gives the empty string, so an object placed in these tests needs a name of its
// own to be told from no hit.
struct RaycastTest : ::testing::Test, PhysicsFixture {
    static std::string HitName(const Vector3& origin, const Vector3& dir, float distance, std::uint32_t mask) {
        const auto hit = Physics::Raycast(origin, dir, distance, mask);
        return hit ? hit->gameObject().name() : "";
    }
};

}  // namespace

// The shapes are created farthest first, so taking the first collider created would give "far"
// where "near" or "box" is expected. Along z the ray meets the box at 4.5, "near" at 9 and "far"
// at 19.
TEST_F(RaycastTest, TheNearestColliderOnTheMaskWithinReachIsHit) {
    Sphere("far", {0, 0, 20}, 1.0f, false, 8);
    Sphere("near", {0, 0, 10}, 1.0f, true, 8);  // a trigger volume stops the ray too
    Box("box", {0, 0, 5}, {1, 1, 1}, true, 9);
    const Vector3 origin{0, 0, 0};
    const Vector3 ahead{0, 0, 1};
    struct Case {
        const char* what;
        float distance;
        std::uint32_t mask;
        const char* expected;
    };
    // The box is 1 deep around z 5, so its near face is at 5 - 0.5 = 4.5. A reach of 4.4 misses it
    // and 4.5 hits, which makes the distance limit inclusive.
    const Case cases[] = {
        {"everything", 1000.0f, LayerMask::Everything, "box"},
        {"birds only", 1000.0f, LayerMask::Of(8), "near"},
        {"awards only", 1000.0f, LayerMask::Of(9), "box"},
        {"nothing on the mask", 1000.0f, LayerMask::Of(3), ""},
        {"short of the box", 4.4f, LayerMask::Everything, ""},
        {"just reaching the box", 4.5f, LayerMask::Everything, "box"},
        {"birds, short of the far one", 15.0f, LayerMask::Of(8), "near"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(origin, ahead, c.distance, c.mask), c.expected) << c.what;

    RaycastHit hit;
    // With a direction of length 2 the distance must still come out as 10 - 1 = 9, not 4.5: it
    // counts world units, not multiples of the direction. The normal points back towards the
    // origin of the ray.
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 2}, hit, 1000.0f, LayerMask::Of(8)));  // any length of direction
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

// Three nearer spheres are each taken out in a different way, and each of them would win over
// "back" if its check were lost. Their near surfaces lie at 1, 4 and 9, that of "back" at 14.
TEST_F(RaycastTest, InactiveObjectsAndDisabledCollidersAreNeverHit) {
    GameObject& front = Sphere("front", {0, 0, 5}, 1.0f, true);
    GameObject& middle = Sphere("middle", {0, 0, 10}, 1.0f, true);
    Sphere("back", {0, 0, 15}, 1.0f, true);
    GameObject& holder = scene->CreateObject("holder");
    GameObject& child = Sphere("child", {0, 0, 2}, 1.0f, true);
    child.transform().SetParent(&holder.transform());

    holder.SetActive(false);  // inactive through its parent
    front.SetActive(false);
    middle.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 1000.0f, LayerMask::Everything), "back");

    holder.SetActive(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 1000.0f, LayerMask::Everything), "child");
}

TEST_F(RaycastTest, ShapesFollowTheirObjectsPlacementScaleAndRotation) {
    // Turned by 90 degrees, the crate reaches 2 along x and 0.5 along z. The ray at x 1.5 would
    // pass an unturned crate, whose half width is 0.5, and the distance would then be 8 instead of
    // 10 - 0.5 = 9.5.
    GameObject& crate = Box("crate", {0, 0, 10}, {1, 1, 4}, true);
    crate.transform().SetRotation(rot::Euler(0, 90, 0));  // its long side now runs along x
    EXPECT_EQ(HitName({1.5f, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::Everything), "crate");
    EXPECT_EQ(HitName({0, 0.6f, 0}, {0, 0, 1}, 100.0f, LayerMask::Everything), "");
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::Everything);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);

    GameObject& ball = Sphere("ball", {20, 0, 0}, 0.5f, false);
    // The world radius is 0.5 * 3 = 1.5. The ray at x 18.6 passes 1.4 from the centre, so it hits
    // only if the y scale counts for the x direction as well.
    ball.transform().SetLocalScale({1, 3, 1});  // the radius takes the largest axis
    EXPECT_EQ(HitName({18.6f, 0, -10}, {0, 0, 1}, 100.0f, LayerMask::Everything), "ball");
}

// The ray starts inside both volumes and would leave them at 3 and 4, before it reaches the target
// at 9. Neither exit may count as a hit.
TEST_F(RaycastTest, ARayFromInsideAVolumeLeavesItWithoutAHit) {
    Sphere("around", {0, 0, 0}, 3.0f, true);
    Box("room", {0, 0, 0}, {8, 8, 8}, true);
    Sphere("target", {0, 0, 10}, 1.0f, false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::Everything), "target");
    // The default mask leaves out the IgnoreRaycast layer.
    Sphere("effect", {0, 0, 6}, 1.0f, true, Layers::IgnoreRaycast);
    // The effect begins at z 5, in front of the target at 9, so it would be the answer if the
    // default mask let its layer in.
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name(), "target");
}

// A collider keeps its world volume between moves; every way of moving it, its parents or its
// own size must be seen by the next cast, whatever was cast (and kept) before.
TEST_F(RaycastTest, ACastSeesEveryMoveMadeSinceTheLastCast) {
    // The moves capture nothing, which lets each lambda convert to a plain function pointer. Each
    // gets the case's objects as arguments.
    struct Case {
        const char* what;
        void (*move)(GameObject& ball, GameObject& holder, GameObject& other);
        float hitAt;  // along a ray of 20 m on z from (0, 0, 0), where the ball of 0.5 m at z 10 sits; < 0: none
    };
    // The holder starts at the origin, so the ball's local place is also (0, 0, 10). A z scale of
    // 3 on the parent therefore carries the ball to z 30, out of the ray's reach of 20, and a
    // radius of 0.25 moves the hit to 10 - 0.25 = 9.75.
    const Case cases[] = {
        {"nothing moved", [](GameObject&, GameObject&, GameObject&) {}, 9.5f},
        {"its world position", [](GameObject& b, GameObject&, GameObject&) { b.transform().SetPosition({5, 0, 10}); }, -1.0f},
        {"its local position", [](GameObject& b, GameObject&, GameObject&) { b.transform().SetLocalPosition({0, 5, 0}); }, -1.0f},
        {"its parent's position", [](GameObject&, GameObject& h, GameObject&) { h.transform().SetPosition({0, 5, 0}); }, -1.0f},
        {"its parent's turn",
         [](GameObject&, GameObject& h, GameObject&) { h.transform().Rotate({0, 90, 0}); }, -1.0f},
        {"its parent's scale", [](GameObject&, GameObject& h, GameObject&) { h.transform().SetLocalScale({1, 1, 3}); }, -1.0f},
        {"its collider's centre",
         [](GameObject& b, GameObject&, GameObject&) { b.GetComponent<SphereCollider>()->center = {0, 4, 0}; }, -1.0f},
        {"its collider's radius",
         [](GameObject& b, GameObject&, GameObject&) { b.GetComponent<SphereCollider>()->radius = 0.25f; }, 9.75f},
        {"moved to a parent elsewhere",
         [](GameObject& b, GameObject&, GameObject& o) { b.transform().SetParent(&o.transform(), false); }, -1.0f},
        {"its parent moved to a parent elsewhere",
         [](GameObject&, GameObject& h, GameObject& o) { h.transform().SetParent(&o.transform(), false); }, -1.0f},
        {"its parent moved back onto the ray",
         [](GameObject&, GameObject& h, GameObject&) {
             h.transform().SetPosition({0, 5, 0});
             h.transform().SetPosition({0, 0, 0});
         },
         9.5f},
    };
    for (const Case& c : cases) {
        GameObject& holder = scene->CreateObject(std::string("holder ") + c.what);
        GameObject& elsewhere = scene->CreateObject(std::string("elsewhere ") + c.what);
        elsewhere.transform().SetPosition({40, 0, 0});
        GameObject& ball = Sphere(std::string("ball ") + c.what, {0, 0, 10}, 0.5f, false, 8);
        ball.transform().SetParent(&holder.transform());
        // Cast once so that the volume is kept, and step once as the level does.
        ASSERT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::Of(8)), ball.name()) << c.what;
        h.Frame();
        c.move(ball, holder, elsewhere);
        // The kept volume is compared with one computed anew before the next cast, so a stale one
        // shows here even in a case where the ray would give the right answer by chance.
        const auto fresh = ball.GetComponent<SphereCollider>()->ComputeWorldShape();
        const WorldShape& kept = ball.GetComponent<SphereCollider>()->worldShape();
        EXPECT_EQ(kept.center, fresh.center) << c.what;
        EXPECT_EQ(kept.radius, fresh.radius) << c.what;
        const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, LayerMask::Of(8));
        EXPECT_EQ(hit.has_value(), c.hitAt >= 0.0f) << c.what;
        if (hit && c.hitAt >= 0.0f) {
            EXPECT_NEAR(hit->distance, c.hitAt, 1e-4f) << c.what;
        }
        // The ball hangs below the holder or, after a change of parent, below the other object, so
        // both have to go. A ball left on the ray at z 10 would be met by the next case's casts.
        engine::Destroy(&holder);
        engine::Destroy(&elsewhere);
        h.Frame();
    }
}

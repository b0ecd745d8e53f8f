// The arrow at the view's edge: it points the way to the nearest bird of a kind the level asks
// for while none of them is in view, and hides otherwise.
#include <gtest/gtest.h>

#include <cmath>

#include "birds/target_arrow.h"
#include "birds_fixture.h"
#include "platform/core/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "scenes/scene_context.h"

namespace {

using engine::Vector2;
using engine::Vector3;

struct TargetArrowTest : birds_test::BirdsSceneTest {
    engine::GameObject* arrow = nullptr;

    // A level whose spawner is idle, with a camera at the origin looking along +z and pigeons
    // as the level's target.
    void StartWithCamera() {
        StartLevel();
        h.Frame();
        engine::Scene& scene = *h.engine().activeScene();
        engine::GameObject& camera = scene.CreateObject("Main Camera");
        camera.SetTag(engine::Camera::kMainTag);
        camera.AddComponent<engine::Camera>();
        SceneContext ctx{scene, content};
        ctx.canvas = &engine::ui::CreateCanvas(scene, "Canvas");
        BuildTargetArrow(ctx);
        arrow = engine::GameObject::Find("TargetArrow")->GetComponent<TargetArrow>()->arrow;
        GameState::Instance->targetCounts[RowOf(*BirdOf(EntityType::pigeon))] = 1;
    }

    // A bird let out of its pool and, once it has taken to the air, put where the test wants it.
    engine::GameObject& Put(engine::GameObject& bird, const Vector3& at) {
        if (!bird.activeSelf()) {
            bird.SetActive(true);
            h.Frames(2);
        }
        bird.transform().SetPosition(at);
        h.Frame();
        return bird;
    }
    engine::GameObject& Pigeon(size_t i) { return pigeons()[i]->gameObject(); }

    bool Shown() const { return arrow->activeInHierarchy(); }
    std::string Sprite() const { return arrow->GetComponent<engine::Image>()->sprite.name; }
    Vector2 Offset() const { return engine::RectOf(*arrow).anchoredPosition; }
};

}  // namespace

TEST(TargetArrowPlacement, PointsAlongTheBirdsSideOnTheEdgeOfTheView) {
    struct Case {
        Vector3 cameraSpace;
        int degrees;
        Vector2 offset;  // from the centre of a 1920 x 1080 view, y down
    };
    const float w = 960.0f - TargetArrow::kSideMargin;
    const float up = 540.0f - TargetArrow::kTopMargin;
    const float down = 540.0f - TargetArrow::kBottomMargin;
    const Case cases[] = {
        {{20.0f, 0.0f, 5.0f}, 0, {w, 0.0f}},          // to the right
        {{-20.0f, 0.0f, 5.0f}, 180, {-w, 0.0f}},      // to the left
        {{0.0f, 20.0f, 1.0f}, 270, {0.0f, -up}},      // overhead: below the display's top row
        {{0.0f, -20.0f, 1.0f}, 90, {0.0f, down}},     // below: above the weapons
        {{0.0f, 0.0f, -20.0f}, 0, {w, 0.0f}},         // straight behind: turn right
        {{-10.0f, 10.0f, -20.0f}, 225, {-up, -up}},   // behind, up to the left: the diagonal
        {{20.0f, 1.0f, 0.0f}, 355, {w, -w / 20.0f}},  // a little above the right: to the nearest step
    };
    for (const Case& c : cases) {
        const TargetArrow::Placement p = TargetArrow::PlaceFor(c.cameraSpace, {1920.0f, 1080.0f});
        EXPECT_EQ(p.degrees, c.degrees) << c.cameraSpace.x << "," << c.cameraSpace.y << "," << c.cameraSpace.z;
        EXPECT_NEAR(p.offset.x, c.offset.x, 1.0f) << c.cameraSpace.x << "," << c.cameraSpace.y;
        EXPECT_NEAR(p.offset.y, c.offset.y, 1.0f) << c.cameraSpace.x << "," << c.cameraSpace.y;
    }
}

TEST_F(TargetArrowTest, ShowsTheWayToTheNearestTargetBirdOnlyWhileNoneIsInView) {
    StartWithCamera();
    EXPECT_FALSE(Shown()) << "no bird in the air";

    Put(Pigeon(0), {-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Sprite(), "EdgeArrow180");
    EXPECT_LT(Offset().x, -500.0f);

    // A farther bird on the other side does not win over the nearer one.
    Put(Pigeon(1), {30.0f, 0.0f, 0.0f});
    EXPECT_EQ(Sprite(), "EdgeArrow180");
    Put(Pigeon(0), {0.0f, 0.0f, -40.0f});
    EXPECT_EQ(Sprite(), "EdgeArrow0");
    EXPECT_GT(Offset().x, 500.0f);

    // Birds of kinds the level does not ask for are no targets, in view or not.
    engine::GameObject& crow = crows()[0]->gameObject();
    Put(crow, {0.0f, 0.0f, 20.0f});
    EXPECT_TRUE(Shown());
    Put(crow, {0.0f, 0.0f, -5.0f});
    EXPECT_EQ(Sprite(), "EdgeArrow0");

    // One target bird in view is enough to hide it.
    Put(Pigeon(2), {1.0f, 1.0f, 25.0f});
    EXPECT_FALSE(Shown());
    Pigeon(2).SetActive(false);
    h.Frame();
    EXPECT_TRUE(Shown());

    // Paused, as under the mission and result panels, it hides.
    engine::Time::SetTimeScale(0.0f);
    h.Frame();
    EXPECT_FALSE(Shown());
    engine::Time::SetTimeScale(1.0f);
    h.Frame();
    EXPECT_TRUE(Shown());
}

// The small display behaviours: spinning, lying flat, scaling to the viewport, drawing order.
#include <gtest/gtest.h>

#include "arview/freez_rotation.h"
#include "arview/rescale_according_screen.h"
#include "arview/rotate.h"
#include "arview/set_sort_layer.h"
#include "arview_fixture.h"
#include "platform/core/render_description.h"
#include "platform/core/time.h"
#include "platform/core/screen.h"

using namespace engine;
using arview_testing::ArScene;
using arview_testing::HeadingGap;

// Only the y angle may change. Steps of 1/30 s add 100 / 30 = 3.33 degrees, so the loop checks
// headings from 13.33 on its first pass to 160 on its last, with the tilt of 20 and 15 untouched.
TEST(Rotate, SpinsAHundredDegreesASecondAboutTheVerticalOnly) {
    ArScene s;
    GameObject& box = s.scene().CreateObject("box");
    box.transform().SetEulerAngles({20, 10, 15});
    box.AddComponent<Rotate>();
    s.harness.engine().Step(1.0 / 30.0);  // first frame: takes the angles, then turns
    float expectedY = 10.0f + 100.0f / 30.0f;
    // The check comes before the step, so expectedY and the box advance together and the state
    // after the first frame is checked too.
    for (int frame = 0; frame < 45; ++frame) {
        const Vector3 e = box.transform().eulerAngles();
        EXPECT_NEAR(e.x, 20.0f, 0.01f);
        EXPECT_NEAR(e.z, 15.0f, 0.01f);
        EXPECT_LT(HeadingGap(e.y, expectedY), 0.02f);
        s.harness.engine().Step(1.0 / 30.0);
        expectedY += 100.0f / 30.0f;
    }
}

// One frame runs at normal speed first, so the heading compared is that of a behaviour already
// started. With a time scale of zero, ten more frames must add nothing.
TEST(Rotate, StandsStillWhileTheGameIsPaused) {
    ArScene s;
    GameObject& box = s.scene().CreateObject("box");
    box.AddComponent<Rotate>();
    s.harness.Frame();
    const float y = box.transform().eulerAngles().y;
    Time::SetTimeScale(0.0f);
    s.harness.Frames(10);
    EXPECT_NEAR(box.transform().eulerAngles().y, y, 1e-4f);
}

TEST(FreezRotation, LiesFlatWithOnlyItsHeadingWhateverTheParentDoes) {
    ArScene s;
    GameObject& parent = s.scene().CreateObject("parent");
    GameObject& sign = s.scene().CreateObject("sign", parent);
    sign.AddComponent<FreezRotation>();
    // The parent turns before each frame, so a rotation set just once would be carried along with
    // it and fail on the second pass. The heading itself is not checked here.
    for (Vector3 turn : {Vector3(30, 50, 10), Vector3(-60, 200, 40), Vector3(10, 300, -80)}) {
        parent.transform().SetEulerAngles(turn);
        s.harness.Frame();
        const Vector3 e = sign.transform().eulerAngles();
        EXPECT_NEAR(e.x, 90.0f, 0.01f);
        EXPECT_LT(HeadingGap(e.z, 0.0f), 0.01f);
    }
}

// The expected scale is the viewport's width times x_factor and its height times y_factor, with z
// kept at 3. For the half-wide, quarter-high viewport that is 0.5 * 8 = 4 and 0.25 * 4.5 = 1.125.
TEST(RescaleAccordingScreen, ScalesByTheViewportOnceWhateverThePixelSize) {
    struct Case {
        Rect viewport;
        int width, height;
        Vector3 scale;
    };
    const std::vector<Case> cases{
        {{0, 0, 1, 1}, 1920, 1080, {8, 4.5f, 3}},
        {{0, 0, 1, 1}, 640, 480, {8, 4.5f, 3}},
        {{0.5f, 0, 0.5f, 0.25f}, 1920, 1080, {4, 1.125f, 3}},
    };
    for (const Case& c : cases) {
        ArScene s;
        Screen::SetResolution(c.width, c.height);
        Camera* camera = s.camera->GetComponent<Camera>();
        camera->rect = c.viewport;
        GameObject& backdrop = s.scene().CreateObject("backdrop");
        backdrop.transform().SetLocalScale({1, 1, 3});
        auto& rescale = backdrop.AddComponent<RescaleAccordingScreen>();
        rescale.TargetCamera = camera;
        // The factors and the camera must be set before the first frame, since the scale is worked
        // out there and not again.
        rescale.x_factor = 8.0f;
        rescale.y_factor = 4.5f;
        s.harness.Frame();
        // Exact comparison works because these products have exact binary float values.
        EXPECT_EQ(backdrop.transform().localScale(), c.scale);
        // A later change of the screen or viewport does not rescale.
        camera->rect = Rect{0, 0, 0.1f, 0.1f};
        Screen::SetResolution(100, 100);
        s.harness.Frame();
        EXPECT_EQ(backdrop.transform().localScale(), c.scale);
    }
}

TEST(SetSortLayer, DrawsItsObjectAtOrderTen) {
    ArScene s;
    GameObject& flash = s.scene().CreateObject("flash");
    auto& look = flash.AddComponent<RenderDescription>();
    look.foreground = true;
    flash.AddComponent<SetSortLayer>();
    // Adding the component changes nothing yet; the order is set when the first frame runs, and
    // the foreground flag must survive it.
    EXPECT_EQ(look.order, 0);
    s.harness.Frame();
    EXPECT_EQ(look.order, 10);
    EXPECT_TRUE(look.foreground);
}

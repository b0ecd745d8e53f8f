// The main camera, rays through its viewport, and the camera picture behind the world.
#include <gtest/gtest.h>

#include "arview/web_cam_controller.h"
#include "arview_fixture.h"
#include "platform/core/render_description.h"
#include "platform/media/camera_stream.h"
#include "platform/media/camera_streams.h"
#include "platform/core/screen.h"

using namespace engine;
using arview_testing::ArScene;

// Camera::main() must pass over the untagged second camera instead of falling back to it, so
// disabling the tagged component or deactivating its object gives null.
TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    ArScene s;
    GameObject& other = s.scene().CreateObject("Other Camera");
    other.AddComponent<Camera>();
    Camera* main = s.camera->GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so that the null below can come from the inactive object alone.
    main->SetEnabled(true);
    s.camera->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, RaysThroughTheViewportAndBackOntoIt) {
    ArScene s;
    // The size fixes both the aspect ratio of the rays and the pixel scale checked below: viewport
    // x 0.7 becomes pixel 0.7 * 1600 = 1120.
    Screen::SetResolution(1600, 900);
    s.camera->transform().SetPosition({1, 2, 3});
    s.camera->transform().SetRotation(rot::Euler(-10, 35, 0));
    Camera& camera = *s.camera->GetComponent<Camera>();
    camera.fieldOfView = 60.0f;

    const Ray centre = camera.ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(vec::Distance(centre.origin, {1, 2, 3}), 0.0f, 1e-5f);
    EXPECT_NEAR(vec::Angle(centre.direction, s.camera->transform().forward()), 0.0f, 0.01f);

    // The top edge of the view is half the field of view above the centre.
    const Ray top = camera.ViewportPointToRay({0.5f, 1.0f});
    // The field of view is vertical, so 60 degrees puts the top edge 60 / 2 = 30 from the centre.
    EXPECT_NEAR(vec::Angle(top.direction, centre.direction), 30.0f, 0.01f);

    // A round trip for an inner point, one near a corner and an exact corner: the ray is followed
    // for 25 units, and the world point there must project back to the same viewport point and to
    // a pixel that gives the same ray.
    for (Vector2 point : {Vector2(0.1f, 0.9f), Vector2(0.7f, 0.3f), Vector2(1.0f, 0.0f)}) {
        const Ray ray = camera.ViewportPointToRay(point);
        const Vector3 back = camera.WorldToViewportPoint(ray.GetPoint(25.0f));
        EXPECT_NEAR(back.x, point.x, 1e-4f);
        EXPECT_NEAR(back.y, point.y, 1e-4f);
        EXPECT_GT(back.z, 0.0f);
        const Vector3 pixels = camera.WorldToScreenPoint(ray.GetPoint(25.0f));
        EXPECT_NEAR(pixels.x, point.x * 1600.0f, 0.05f);
        const Ray again = camera.ScreenPointToRay({pixels.x, pixels.y});
        EXPECT_NEAR(vec::Angle(again.direction, ray.direction), 0.0f, 0.01f);
    }
    // A point behind the camera still projects to some x and y, so the negative z is what tells it
    // from a point in front.
    EXPECT_LT(camera.WorldToViewportPoint(s.camera->transform().position() - s.camera->transform().forward()).z, 0.0f);
}

TEST(CameraStream, WithoutACameraReportsNoDeviceAndShowsNothing) {
    ArScene s;
    // One path does not exist; the other can be opened but is no capture device. Both must end in
    // the same status.
    for (const char* path : {"/nonexistent/video0", "/dev/null"}) {
        SCOPED_TRACE(path);
        CameraStream stream{std::string(path)};
        stream.Play();
        EXPECT_EQ(stream.status(), CameraStatus::NoDevice);
        EXPECT_FALSE(stream.error().empty());
        EXPECT_FALSE(stream.isPlaying());
        EXPECT_FALSE(stream.hasFrame());
        EXPECT_TRUE(stream.pixels().empty());
        EXPECT_FALSE(stream.Poll());
        stream.Stop();
    }
}

TEST(WebCamController, ShowsTheStreamOnTheBackdropAndTheGameGoesOnWithoutACamera) {
    ArScene s;
    GameObject& backdrop = s.scene().CreateObject("Backdrop");
    auto& look = backdrop.AddComponent<RenderDescription>();
    auto& controller = backdrop.AddComponent<webCamController>();
    controller.plane = &backdrop;
    s.harness.Frames(3);
    ASSERT_NE(controller.mCamera, nullptr);
    EXPECT_EQ(look.mainTexture, controller.mCamera.get());
    // This part depends on the machine: where a real camera exists, its status is left unchecked
    // and the test still holds.
    if (CameraStream::DefaultDevicePath().empty()) {
        EXPECT_EQ(controller.mCamera->status(), CameraStatus::NoDevice);
        EXPECT_TRUE(s.harness.log().Contains("there is no camera"));
    }
    engine::Destroy(&backdrop);
    s.harness.Frame();
    // The system is missing if nothing asked for a stream, and that counts as nothing playing too.
    // The frame before lets the destroyed backdrop release its stream.
    auto* streams = s.harness.engine().FindSystem<CameraStreams>();
    EXPECT_TRUE(!streams || streams->playingCount() == 0);
}

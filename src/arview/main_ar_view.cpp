// The camera, backdrop and orientation of the level scene, and the object that marks the player.
//
// The camera is turned by MoveWithCompass rather than CamGyro: the level is played in landscape,
// which is the pose MoveWithCompass's formulas assume, and its compass correction keeps the
// view's heading on magnetic north, so the birds stay where they are among the real
// surroundings instead of drifting with the gyroscope.
#include <cmath>

#include "arview/move_with_compass.h"
#include "arview/rescale_according_screen.h"
#include "arview/web_cam_controller.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/render_description.h"
#include "scenes/scene_parts.h"

namespace {

constexpr float kFieldOfView = 60.0f;
constexpr float kFarPlane = 1000.0f;
// The camera picture hangs just inside the far plane, behind everything that flies.
constexpr float kBackdropDistance = 900.0f;
// The game's landscape screen; the backdrop is sized to fill a full-screen view of it.
constexpr float kScreenAspect = 16.0f / 9.0f;

}  // namespace

void BuildMainArView(SceneContext& ctx) {
    engine::Scene& scene = ctx.scene;

    // The player stands at the origin.
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainTag);
    engine::Camera& view = camera.AddComponent<engine::Camera>();
    view.fieldOfView = kFieldOfView;
    view.farClipPlane = kFarPlane;
    camera.AddComponent<MoveWithCompass>();
    ctx.camera = &camera;

    engine::GameObject& backdrop = scene.CreateObject("WebCamPlane", camera);
    backdrop.transform().SetLocalPosition({0.0f, 0.0f, kBackdropDistance});
    engine::RenderDescription& look = backdrop.AddComponent<engine::RenderDescription>();
    look.mesh = engine::MeshKind::Box;
    look.size = {1.0f, 1.0f, 0.01f};
    // The colour of the drawn backdrop shown while there is no camera picture.
    look.color = {0.55f, 0.70f, 0.85f, 1.0f};
    const float height = 2.0f * kBackdropDistance * std::tan(glm::radians(kFieldOfView) * 0.5f);
    RescaleAccordingScreen& rescale = backdrop.AddComponent<RescaleAccordingScreen>();
    rescale.TargetCamera = &view;
    rescale.x_factor = height * kScreenAspect;
    rescale.y_factor = height;
    webCamController& feed = backdrop.AddComponent<webCamController>();
    feed.plane = &backdrop;

    if (!ctx.player) {
        engine::GameObject& player = scene.CreateObject("Player");
        player.SetTag("Player");
        ctx.player = &player;
    }
}

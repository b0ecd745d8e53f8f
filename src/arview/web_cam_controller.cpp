// The camera picture as the backdrop. Without a camera (or without permission to use it) the
// stream stays empty and the front end draws its own backdrop on the same surface.
#include "arview/web_cam_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/render_description.h"

void webCamController::Start() {
    mCamera = std::make_unique<engine::CameraStream>();
    if (plane) {
        if (auto* look = plane->GetComponent<engine::RenderDescription>()) look->mainTexture = mCamera.get();
    }
    mCamera->Play();
}

void webCamController::OnDestroy() {
    if (!mCamera) return;
    mCamera->Stop();
    // The surface may outlive this component for the rest of the frame; it must not keep
    // pointing at a stream that is about to go.
    if (plane) {
        if (auto* look = plane->GetComponent<engine::RenderDescription>(); look && look->mainTexture == mCamera.get()) {
            look->mainTexture = nullptr;
        }
    }
}

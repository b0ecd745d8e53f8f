// webCamController: shows the device camera's live picture on the backdrop surface behind the
// game world, from the component's first frame until it is destroyed with its scene.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/media/camera_stream.h"

namespace engine {
class GameObject;
}

class webCamController : public engine::Component {
public:
    std::unique_ptr<engine::CameraStream> mCamera;
    // The surface whose renderer's material receives the picture as its main texture.
    engine::GameObject* plane = nullptr;

    void Start() override;
    void OnDestroy() override;
};

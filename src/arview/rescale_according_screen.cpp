// Applied once: a later change of the screen leaves the scale as it is.
#include "arview/rescale_according_screen.h"

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void RescaleAccordingScreen::Start() {
    if (!TargetCamera) return;
    const engine::Vector3 scale = transform().localScale();
    transform().SetLocalScale(engine::Vector3(TargetCamera->rect.width * x_factor,
                                              TargetCamera->rect.height * y_factor, scale.z));
}

void RescaleAccordingScreen::OnCloned(const engine::CloneMap& map) { TargetCamera = map.MapAs(TargetCamera); }

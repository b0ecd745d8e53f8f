// Applied after every frame's updates, so the parent's turn of this frame is already in place.
#include "arview/freez_rotation.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void FreezRotation::OnEnable() { thisTransform = &transform(); }

void FreezRotation::LateUpdate() {
    const float heading = thisTransform->eulerAngles().y;
    thisTransform->SetEulerAngles(engine::Vector3(90.0f, heading, 0.0f));
}

void FreezRotation::OnCloned(const engine::CloneMap&) { thisTransform = nullptr; }

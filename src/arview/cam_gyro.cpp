// The attitude reported by the device is right-handed; the world is left-handed. Negating z and
// w mirrors it into the world, and the parent's quarter turn about x takes the sensor's
// reference frame (z up) to the world's (y up).
#include "arview/cam_gyro.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/sensors.h"
#include "platform/math/rotation.h"

void CamGyro::Start() {
    engine::Gyroscope::SetEnabled(true);
    engine::Compass::SetEnabled(true);
    thisTransform = &transform();
    engine::GameObject& camParent = gameObject().scene().CreateObject("CamParent");
    camParent.transform().SetPosition(thisTransform->position());
    thisTransform->SetParent(&camParent.transform(), true);
    camParent.transform().Rotate(engine::Vector3(90.0f, 0.0f, 0.0f), engine::Space::World);
}

void CamGyro::Update() {
    if (MyMapSigne) {
        // The heading of the previous frame: this frame's attitude is applied below.
        const float heading = thisTransform->eulerAngles().y;
        MyMapSigne->transform().SetRotation(engine::rot::Euler(90.0f, heading, 0.0f));
    }
    const engine::Quaternion attitude = engine::Gyroscope::attitude();
    rotFix = engine::rot::FromXYZW(attitude.x, attitude.y, -attitude.z, -attitude.w);
    thisTransform->SetLocalRotation(rotFix);
}

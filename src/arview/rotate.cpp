// The spin is scaled by frame time, so it stands still while the game is paused.
#include "arview/rotate.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    transform().SetEulerAngles(angle);
}

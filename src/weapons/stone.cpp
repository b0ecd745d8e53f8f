// stone: held, thrown, spinning, retired.
#include "weapons/stone.h"

#include "platform/core/game_object.h"
#include "platform/core/render_description.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

// Moves one pooled stone through its cycle by changing its parent, its body's kinematic flag and
// the rotate flag. SetInfo has to come first: on the first draw it records the current parent as
// the pool, so the stone must still be there. ThrowStone then frees the body and starts the
// Deactive countdown, while ReturnToPool ends the cycle at once.
void stone::SetInfo(engine::GameObject& point) {
    if (!drawnBefore_) {
        drawnBefore_ = true;
        // The "forground" drawing layer: drawn over the scene.
        if (auto* look = GetComponent<engine::RenderDescription>()) look->foreground = true;
        engine::Transform* pool = transform().parent();
        parent = pool ? &pool->gameObject() : nullptr;
    }
    engine::Transform& self = transform();
    self.SetPositionAndRotation(point.transform().position(), point.transform().rotation());
    self.SetParent(&point.transform(), true);
    if (rg) rg->SetKinematic(true);
    gameObject().SetActive(true);
    rotate = false;
}

void stone::ThrowStone(float speed) {
    if (rg) {
        rg->SetKinematic(false);
        rg->AddForce(transform().forward() * speed, engine::ForceMode::Force);
    }
    rotate = true;
    StartCoroutine(Deactive());
}

void stone::Update() {
    if (!rotate) return;
    engine::Transform& self = transform();
    // Turning about its own position spins the stone without moving it off its path; a frame of
    // 0.02 s gives 20 degrees.
    self.RotateAround(self.position(), engine::vec::right, engine::Time::deltaTime() * kSpinDegreesPerSecond);
}

engine::Routine stone::Deactive() {
    co_await engine::WaitForSeconds(DeactiveTime);
    // Until here a thrown stone is still a child of the pouch point, where SetInfo attached it.
    if (parent) transform().SetParent(&parent->transform(), true);
    co_await engine::NextFrame{};
    gameObject().SetActive(false);
}

void stone::ReturnToPool() {
    rotate = false;
    if (parent) transform().SetParent(&parent->transform(), true);
    gameObject().SetActive(false);
}

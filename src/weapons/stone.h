// stone: one stone of the slingshot's pool. Drawn, it sits in the pouch; thrown, it flies as a
// physics body, spinning, and after DeactiveTime it goes back to its pool, inactive.
#pragma once

#include "platform/core/component.h"

namespace engine {
class GameObject;
class Rigidbody;
}

class stone : public engine::Component {
public:
    static constexpr float kSpinDegreesPerSecond = 1000.0f;

    engine::GameObject* parent = nullptr;  // the pool, recorded at the first draw
    engine::Rigidbody* rg = nullptr;
    float DeactiveTime = 2.0f;
    bool rotate = false;

    void Update() override;

    // Places the stone at the point and holds it there, following it.
    void SetInfo(engine::GameObject& point);
    void ThrowStone(float speed);
    // Back under the pool parent and inactive, at once.
    void ReturnToPool();

private:
    engine::Routine Deactive();

    bool drawnBefore_ = false;
};

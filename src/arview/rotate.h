// Rotate: spins its object about the world vertical at 100 degrees per second, keeping the
// x and z angles it started with.
#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"

class Rotate : public engine::Behaviour<Rotate> {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    engine::Vector3 angle{0.0f, 0.0f, 0.0f};

    void Start() override;
    void Update() override;
};

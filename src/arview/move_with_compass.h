// MoveWithCompass: turns its node with the gyroscope's attitude, with the heading slowly pulled
// towards the compass's: each new compass reading sets a target correction, and the applied
// correction closes 2% of the gap every frame, or jumps to the target when they disagree by
// more than 45 degrees.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/math/vector.h"

class MoveWithCompass : public engine::Component {
public:
    static constexpr float kJumpAngle = 45.0f;
    static constexpr float kBlend = 0.02f;

    double _lastCompassUpdateTime = 0.0;
    engine::Quaternion _correction{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion _targetCorrection{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion _compassOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion gyroOrientation{1.0f, 0.0f, 0.0f, 0.0f};

    void Start() override;
    void Update() override;
    // The GUI pass, after the frame's updates: the two lines at the top left.
    void LateUpdate() override;

    // The two diagnostic lines drawn at the top left.
    std::string OrientationLine() const;
    std::string ReadingLine() const;
};

// The arrow at the edge of the view that points the way to the nearest bird of a kind the level
// asks for, while none of those birds is in view: a player who has turned away from the flock
// finds it again without searching the whole sky. It hides while the game is paused (mission
// and result panels) and whenever a target bird is on the screen.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {
class GameObject;
class Image;
}

// The arrow's picture: "EdgeArrow" and the direction it points in whole degrees on the screen,
// 0 to the right and 90 straight down, in steps of kEdgeArrowStep ("EdgeArrow135").
inline constexpr const char* kSpriteEdgeArrow = "EdgeArrow";
inline constexpr int kEdgeArrowStep = 5;

class TargetArrow : public engine::Component {
public:
    // Distance of the arrow's centre from the view's edges, in reference pixels: clear of the
    // display's rows at the top (targets, clock, score) and at the bottom (weapons, fire button).
    static constexpr float kSideMargin = 80.0f;
    static constexpr float kTopMargin = 230.0f;
    static constexpr float kBottomMargin = 330.0f;

    engine::GameObject* arrow = nullptr;  // the child that shows the picture
    engine::Image* image = nullptr;

    void LateUpdate() override;

    // Where the arrow goes for a bird seen in camera space (x right, y up, z ahead), on a view
    // of the given size in reference pixels: its offset from the centre (y down) and the
    // direction in degrees (0 right, 90 down).
    struct Placement {
        engine::Vector2 offset;
        int degrees = 0;
    };
    static Placement PlaceFor(const engine::Vector3& cameraSpace, const engine::Vector2& viewSize);

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TargetArrow>(*this); }

private:
    void Hide();
};

struct SceneContext;

// Adds the arrow over the level's display (after the display, so it is drawn on top of it).
void BuildTargetArrow(SceneContext& ctx);

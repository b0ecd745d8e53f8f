// The shop's way to coins: a button that asks for a rewarded video through the scene's panel
// navigator (the run-long rewarded-video service answers it and pays the video's coins).
#pragma once

#include "platform/math/vector.h"
#include "scenes/scene_context.h"

namespace engine {
class Button;
class GameObject;
}

// A "watch a video for coins" button under `parent`, its pivot at `anchor` plus `offset`, of
// `size`. Null when the scene has no navigator.
engine::Button* BuildVideoCoinsButton(SceneContext& ctx, engine::GameObject& parent, const engine::Vector2& anchor,
                                      const engine::Vector2& offset, const engine::Vector2& size);

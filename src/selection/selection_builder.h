// The menu's level map: the group panel (picture, arrows, lock, button on to the levels, the
// player's coins and score) and the level panel (the group's picture with its fifteen level
// buttons), built into "Menu new" after the panels and the weapon shop exist.
#pragma once

#include "scenes/scene_context.h"

namespace engine {
class GameObject;
}

void BuildMenuSelection(SceneContext& ctx);

// A strip with the coin balance and the total score, kept current from the store, in the top
// left or right corner of `parent`; the texts are named "MenuCoins" and "MenuScore".
engine::GameObject& BuildWallet(SceneContext& ctx, engine::GameObject& parent, bool atLeft);

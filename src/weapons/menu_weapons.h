// The weapon shop parts of the scenes' panels: the confirmation panel's contents, and a row of
// shop buttons for the weapons that can be bought.
#pragma once

#include <vector>

#include "scenes/scene_context.h"

class Confirm;
class GunsBtnInMenu;

namespace engine {
class GameObject;
}

// Fills the scene's confirmation panel (PanelsType::ConfirmPanel) with its question and its
// Yes and No buttons, and puts Confirm on it. Null when the scene has no such panel.
Confirm* BuildConfirmDialog(SceneContext& ctx);
// One shop button per weapon for sale (colt, shotgun, AK47, M4) in a row across `parent`, each
// listed in confirm's GunList (when there is a confirm) in the order built.
std::vector<GunsBtnInMenu*> BuildShopRow(SceneContext& ctx, engine::GameObject& parent, Confirm* confirm,
                                         float rowTop);
// "Menu new": the confirmation panel, and a shop row with its video button on the group
// selection panel. Returns the
// shop buttons, which the group panel refreshes (UpdateButtonState) whenever it is shown.
std::vector<GunsBtnInMenu*> BuildMenuWeapons(SceneContext& ctx);

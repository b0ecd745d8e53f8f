// The sign-in choice page's way in without an account: the game is played on this device, and
// nobody is signed in until the player chooses to.
#pragma once

#include "scenes/scene_context.h"

class panelNavigator;

void BuildGuestChoice(SceneContext& ctx, panelNavigator& navigator);

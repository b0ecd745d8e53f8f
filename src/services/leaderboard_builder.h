// The leaderboard page of "Menu new": its title, page number, page buttons and ranking list.
#pragma once

#include "scenes/scene_context.h"

// After the menu's panels exist (BuildMenuUi).
void BuildMenuLeaderboard(SceneContext& ctx);

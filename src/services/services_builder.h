// The services' parts of "Menu new": the rewarded videos (run-long), the analytics and push
// components (run-long) and the scene's banner.
#pragma once

#include "scenes/scene_context.h"

void BuildMenuServices(SceneContext& ctx);

// The first-run initialisation of "Menu new": the Initializer with the weapon records and the
// coin balance of a new installation. Built before anything else of the scene, since every
// later component may read the store while it is created.
#pragma once

#include "scenes/scene_context.h"

void BuildInitializer(SceneContext& ctx);

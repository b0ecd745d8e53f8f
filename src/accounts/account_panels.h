// The account panels of the menu scene: the sign-in choice, login, registration, profile and
// password, with the validation rules they share.
#pragma once

#include "scenes/scene_context.h"

void BuildMenuAccounts(SceneContext& ctx);

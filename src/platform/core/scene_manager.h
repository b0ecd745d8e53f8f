// Scene loading by name: the SceneManager facade lives with the scene type.
#pragma once

#include "platform/core/scene.h"

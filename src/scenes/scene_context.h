// What the builders of a scene share while they build it: the scene, the authored content and
// the objects that several subsystems hang their parts on.
#pragma once

#include "platform/core/scene.h"

struct GameContent;

struct SceneContext {
    engine::Scene& scene;
    const GameContent& content;
    engine::GameObject* canvas = nullptr;  // the scene's UI canvas
    engine::GameObject* camera = nullptr;  // the main camera ("Main")
    engine::GameObject* player = nullptr;  // the object tagged "Player" ("Main")
};

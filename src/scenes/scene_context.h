// What the builders of a scene share while they build it: the scene, the authored content and
// the objects that several subsystems hang their parts on.
#pragma once

#include "platform/core/scene.h"
#include "platform/input/input_owner.h"

struct GameContent;
class panelNavigator;

struct SceneContext {
    engine::Scene& scene;
    const GameContent& content;
    // Made first, so that every part built after it can register with it.
    engine::InputOwner& input = engine::InputOwner::Attach(scene);
    panelNavigator* navigator = nullptr;   // the scene's panel navigator
    engine::GameObject* canvas = nullptr;  // the scene's UI canvas
    engine::GameObject* camera = nullptr;  // the main camera ("Main")
    engine::GameObject* player = nullptr;  // the object tagged "Player" ("Main")
};

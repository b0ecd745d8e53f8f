// What the builders of a scene share while they build it: the scene, the authored content (one
// catalog per subsystem; a builder includes the catalogs it reads) and the objects that several
// subsystems hang their parts on. It names the subsystems' types only, so that every subsystem
// can include it.
#pragma once

#include "platform/core/scene.h"
#include "platform/input/input_owner.h"

struct GameContent;
struct LevelCatalog;
struct WeaponCatalog;
struct SoundCatalog;
struct PanelCatalog;
struct BirdsContent;
struct FirearmCatalog;
struct ServicesContent;
class panelNavigator;

struct SceneContent {
    const LevelCatalog& levels;
    const WeaponCatalog& weapons;
    const SoundCatalog& sounds;
    const PanelCatalog& panels;
    const BirdsContent& birds;
    const FirearmCatalog& firearms;
    const ServicesContent& services;
};

struct SceneContext {
    SceneContext(engine::Scene& scene, const GameContent& content);

    engine::Scene& scene;
    SceneContent content;
    // Made first, so that every part built after it can register with it.
    engine::InputOwner& input = engine::InputOwner::Attach(scene);
    panelNavigator* navigator = nullptr;   // the scene's panel navigator
    engine::GameObject* canvas = nullptr;  // the scene's UI canvas
    engine::GameObject* camera = nullptr;  // the main camera ("Main")
    engine::GameObject* player = nullptr;  // the object tagged "Player" ("Main")
};

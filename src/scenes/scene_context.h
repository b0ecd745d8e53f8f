// What the builders of a scene share while they build it: the scene, the authored content (one
// catalog per subsystem; a builder includes the catalogs it reads) and the objects that several
// subsystems hang their parts on. It names the subsystems' types only, so that every subsystem
// can include it.
#pragma once

#include <array>

#include "platform/core/scene.h"
#include "platform/input/input_owner.h"

struct GameContent;
struct LevelCatalog;
struct WeaponCatalog;
struct SoundCatalog;
struct PanelCatalog;
struct BirdsContent;
struct FirearmCatalog;
struct EndpointCatalog;
struct ServicesContent;
class panelNavigator;
class GameState;
class SenceManager;
class Confirm;
class GunButtons;

struct SceneContent {
    const LevelCatalog& levels;
    const WeaponCatalog& weapons;
    const SoundCatalog& sounds;
    const PanelCatalog& panels;
    const BirdsContent& birds;
    const FirearmCatalog& firearms;
    const EndpointCatalog& endpoints;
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
    engine::GameObject* hud = nullptr;     // the in-game display's layer under the canvas ("Main")
    SenceManager* levels = nullptr;        // the level records and the chosen level ("Main")
    GameState* levelController = nullptr; // ("Main")
    Confirm* shopConfirm = nullptr;        // the weapon purchase confirmation ("Main")
    std::array<GunButtons*, 5> weaponButtons{};  // by weapon number ("Main")
};

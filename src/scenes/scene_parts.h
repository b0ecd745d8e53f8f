// The builders of the two scenes, one per subsystem, called in this order. Creation order is the
// order in which components are created, so the order below is part of the game's rules:
// in "Menu new" the first-run initialisation comes first; in "Main" the level is chosen before
// the level controller reads it.
#pragma once

#include "scenes/scene_context.h"

// "Menu new"
void BuildMenuStartup(SceneContext& ctx);  // the run-long components (after BuildInitializer)
void BuildMenuUi(SceneContext& ctx);       // canvas, panels, navigator, messages, sound
void BuildMenuServer(SceneContext& ctx);   // exchange routine, endpoint table, start-up checks

// "Main"
void BuildMainUiRoot(SceneContext& ctx);   // canvas, message panel, waiting indicator, sound
void BuildMainServer(SceneContext& ctx);   // exchange routine and endpoint table
void BuildMainArView(SceneContext& ctx);   // camera, backdrop, orientation drivers, "Player"
void BuildLevelSpine(SceneContext& ctx);   // level records, SenceManager, GameState
void BuildMainWeapons(SceneContext& ctx);  // weapons, weapon buttons, shop
void BuildMainBirds(SceneContext& ctx);    // spawner, pools, award boxes, effects
void BuildMainHud(SceneContext& ctx);      // in-game display, mission and result panels

// Registers both scenes with the running engine.
void RegisterGameScenes(const GameContent& content);

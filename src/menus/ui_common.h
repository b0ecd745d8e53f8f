// The UI parts both scenes share, built under a scene's canvas: the panels of its registry with
// the navigator, the message panel, the waiting indicator, the sound player and the holder of
// the ammunition-button pictures.
//
// Layout of a canvas: its children are drawn in order, so what a later builder adds to the
// canvas itself is drawn over the panels. Content that belongs beneath them (the in-game display)
// goes under the canvas child "Hud", which comes first. Each panel is an object named after its
// kind (FindPanelObject finds it), filling its parent; its contents come from the builder of the
// subsystem that owns the panel.
#pragma once

#include <vector>

#include "menus/panel_types.h"
#include "menus/panel_catalog.h"
#include "scenes/scene_context.h"

class panelNavigator;
class PanelID;

namespace engine {
class GameObject;
}

class SaveNotice;

// The canvas, set as ctx.canvas.
engine::GameObject& BuildCanvas(SceneContext& ctx);
// The holder for content drawn beneath the panels ("Hud").
engine::GameObject& BuildHudLayer(SceneContext& ctx);
// The panels of the registry under a holder "Panels", and the navigator that registers them in
// the same order.
panelNavigator& BuildPanelsAndNavigator(SceneContext& ctx, const std::vector<PanelEntry>& entries);
// Message panel, waiting indicator, sound player and picture holder, drawn over the panels;
// returns the save's notice on the message panel.
SaveNotice& BuildSharedUi(SceneContext& ctx);

// The panel object of a kind under the scene's canvas, or nullptr.
engine::GameObject* FindPanelObject(const SceneContext& ctx, PanelsType kind);
// The display layer of the scene's canvas, or nullptr.
engine::GameObject* FindHudLayer(const SceneContext& ctx);

// Sprite names of the shared pictures.
inline constexpr const char* kSpritePanel = "Panel";
inline constexpr const char* kSpriteDialog = "Dialog";
inline constexpr const char* kSpriteButton = "Button";
inline constexpr const char* kSpriteDim = "Dim";
inline constexpr const char* kSpriteSpinner = "Spinner";
inline constexpr const char* kSpriteSoundOn = "SoundOn";
inline constexpr const char* kSpriteSoundOff = "SoundOff";
inline constexpr const char* kSpriteAmmoLocked = "AmmoButtonLocked";
inline constexpr const char* kSpriteAmmoActive = "AmmoButtonActive";

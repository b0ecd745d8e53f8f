// Sprites drawn procedurally by name into an ImGui draw list: panels, dialogs, buttons with a
// pressed state, icons of the birds, coins, clock and score, weapon pictures, locks, the sound
// switch, the waiting spinner. A name without a picture of its own is drawn as a rounded area
// of the image's colour.
#pragma once

#include <imgui.h>

#include <string_view>

namespace desktop {

struct SpriteState {
    bool pressed = false;
    bool hovered = false;
    bool disabled = false;
    float time = 0.0f;  // real seconds, for the spinner
    // A part of the screen that something opaque drawn later covers; a dimming layer leaves it
    // out. Empty when coveredMax is not beyond coveredMin.
    ImVec2 coveredMin{0.0f, 0.0f};
    ImVec2 coveredMax{0.0f, 0.0f};
};

// Draws the sprite over the rectangle [min, max] in screen pixels, tinted by `tint`.
void PaintSprite(ImDrawList& list, std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint,
                 const SpriteState& state);

// Whether the sprite over [min, max] tinted by `tint` is opaque over a part of it, and that part:
// what is drawn before it there does not show.
bool OpaqueCovers(std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint, ImVec2* coveredMin, ImVec2* coveredMax);

// Whether the sprite over [min, max] tinted by `tint` is a black dimming layer over the whole
// screen of `screen` pixels, and how much of what lies beneath it shows (1 - its alpha).
bool DimsWholly(std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint, ImVec2 screen, float* shade);

// Whether a sprite over [min, max] paints nothing outside [coveredMin, coveredMax]: its shadow,
// outline and pressed offset included.
bool PaintsWithin(ImVec2 min, ImVec2 max, ImVec2 coveredMin, ImVec2 coveredMax);

// The mark at the centre of the view where the firearms aim.
void PaintCrosshair(ImDrawList& list, ImVec2 center, float size);

}  // namespace desktop

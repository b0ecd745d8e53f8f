// The player's controls on the desktop, turned into the game's own inputs:
//   mouse movement  turns the device (the desktop sensor source) while the pointer is captured,
//                   at the sensitivity of the start page's setting (or --sensitivity) in
//                   degrees per pixel; moves the UI pointer otherwise
//   left button     presses and releases the on-screen fire button while captured; presses UI
//                   elements where the pointer is otherwise
//   wheel           scrolls the list under the pointer
//   1 to 5          the weapon buttons (slingshot, colt, shotgun, AK47, M4)
//   Escape          the device's back key; Space the firearms' test key
//   typing          text, Backspace and Enter for the focused input field
//   F11             fullscreen
// While a rewarded video plays it takes every press: its close button (or Escape) ends it early;
// a press on the shown banner is the banner's tap.
// The pointer is captured during play and released whenever a panel that needs it is open.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/math/vector.h"

namespace engine {
class GameObject;
class Scene;
}

namespace desktop {

class Window;

class Controls {
public:
    // `sensitivity` overrides the stored setting for this run when given.
    Controls(Window& window, std::optional<float> sensitivity, bool botPlays);

    // Handles one event; false when it asks to end the game.
    bool Handle(const SDL_Event& event);
    // Once per frame before the engine steps: capture or release the pointer as the scene needs.
    void Update();

    bool captured() const { return captured_; }
    // The window is minimised or has lost the focus: the game waits, as a phone's app does in
    // the background.
    bool inBackground() const { return minimised_ || !focused_; }
    // The pointer in drawable pixels (top-left origin).
    engine::Vector2 pointer() const { return pointer_; }

private:
    // Whether play wants the pointer captured: the level runs and no panel is open.
    static bool PlayWantsPointer();
    static engine::GameObject* FindFireButton();
    static engine::GameObject* FindWeaponButton(int type);
    static bool ReachesButtonItself(const engine::GameObject& button);
    void SetCaptured(bool captured);
    void Scroll(float amount);
    // Presses on a playing rewarded video (its close button; nothing under it) or on the shown
    // banner (its tap); true when the event went there.
    bool HandleOverAdvertisement(const SDL_Event& event);
    engine::Vector2 ToPixels(int x, int y) const;

    Window& window_;
    std::optional<float> sensitivityOverride_;
    float sensitivity_ = 0.15f;
    bool minimised_ = false;
    bool botPlays_ = false;
    bool captured_ = false;
    bool focused_ = true;
    bool firing_ = false;
    bool uiPressed_ = false;
    bool typing_ = false;
    engine::GameObject* fireButton_ = nullptr;
    engine::Vector2 pointer_{-1.0f, -1.0f};
};

}  // namespace desktop

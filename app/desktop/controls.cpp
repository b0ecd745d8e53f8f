// Desktop controls into the game's inputs.
#include "desktop/controls.h"

#include <algorithm>
#include <optional>

#include "desktop/banner_strip.h"
#include "desktop/video_overlay.h"
#include "desktop/window.h"
#include "game/look_setting.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/desktop_sensor_source.h"
#include "platform/input/input_owner.h"
#include "platform/input/keyboard.h"
#include "platform/input/sensors.h"
#include "platform/sdk/banner_view.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace desktop {

// Routes SDL events to the game's UI, look sensor and keyboard state. Update decides once a frame
// whether the pointer is captured, and Handle reads that state to choose between turning the view
// and moving a UI pointer. Handle offers each event to HandleOverAdvertisement first, and what
// that takes goes no further. The flags firing_ and uiPressed_ remember where a left press went,
// so that its release goes to the same place even if the capture changes in between.
Controls::Controls(Window& window, std::optional<float> sensitivity, bool botPlays)
    : window_(window), sensitivityOverride_(sensitivity), botPlays_(botPlays) {}

// SDL gives mouse positions in window units, while the UI is laid out in drawable pixels. At a
// scale of 2, (100, 50) becomes (200, 100).
engine::Vector2 Controls::ToPixels(int x, int y) const {
    const float scale = window_.pixelScale();
    return {static_cast<float>(x) * scale, static_cast<float>(y) * scale};
}

bool Controls::PlayWantsPointer() { return engine::PlayHasPointer(); }

engine::GameObject* Controls::FindWeaponButton(int type) { return engine::ShortcutButton(type); }

engine::GameObject* Controls::FindFireButton() { return engine::ShortcutButton(engine::kTriggerShortcut); }

// Casts a ray at the button's own screen point and climbs from the topmost hit towards the root.
// Meeting the button first means the press would land on it; meeting another object with a pointer
// handler first means that one would take it.
bool Controls::ReachesButtonItself(const engine::GameObject& button) {
    // A layer over the button that takes presses of its own (a weapon for sale) would take the
    // key's press; a key only selects a weapon, it never buys one.
    engine::EventSystem& events = engine::EventSystem::Current();
    const std::optional<engine::Vector2> point = events.ScreenPointOf(button);
    // With no screen point for the button there is nothing to test, so the key does nothing.
    if (!point) return false;
    engine::GameObject* hit = events.RaycastTop(*point);
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        // Compared before the handlers are looked at, because the button's own handlers must not
        // count as something in its way.
        if (&t->gameObject() == &button) return true;
        for (const auto& c : t->gameObject().components()) {
            if (dynamic_cast<engine::IPointerDownHandler*>(c.get()) || dynamic_cast<engine::IPointerUpHandler*>(c.get()) ||
                dynamic_cast<engine::IPointerClickHandler*>(c.get())) {
                return false;
            }
        }
    }
    return false;
}

void Controls::SetCaptured(bool captured) {
    // Update calls this every frame; only a change goes on, so the stored sensitivity is read once
    // per capture and not once per frame.
    if (captured == captured_) return;
    captured_ = captured;
    // A change made in the menu's settings holds from the next time play takes the pointer.
    if (captured) sensitivity_ = sensitivityOverride_.value_or(StoredLookSensitivity());
    // In relative mode SDL hides the cursor and keeps reporting movement past the window's edge,
    // which turning the view needs.
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    if (!captured && firing_) {
        // Letting go of the pointer lets go of the trigger too.
        if (fireButton_) engine::EventSystem::Current().Release(*fireButton_);
        // Cleared here so that the mouse button's later release does not release the fire button a
        // second time.
        firing_ = false;
    }
}

void Controls::Update() {
    // A playing video needs the pointer for its close button.
    SetCaptured(!botPlays_ && !inBackground() && PlayWantsPointer() && !VideoOverlay::Showing());
    // Text entry only while an input field holds the keyboard.
    engine::EventSystem* events = engine::EventSystem::TryCurrent();
    // Any selected object counts as holding the keyboard; no event system counts as none.
    const bool wantsText = events && events->currentSelected();
    // SDL is told only when the state changes, not on every frame.
    if (wantsText != typing_) {
        typing_ = wantsText;
        if (typing_) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

// Scrolls the nearest ancestor of the topmost hit that has both a vertical layout and a rect, so a
// wheel turn over a row moves the list around it.
void Controls::Scroll(float amount) {
    engine::EventSystem& events = engine::EventSystem::Current();
    engine::GameObject* hit = events.RaycastTop(pointer_);
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        auto* list = t->gameObject().GetComponent<engine::VerticalLayoutGroup>();
        const auto* rect = t->gameObject().GetComponent<engine::RectTransform>();
        if (!list || !rect) continue;
        // A list shorter than its rect has no room, which pins its offset to 0.
        const float room = std::max(0.0f, list->ContentHeight() - rect->rect().height);
        // A positive amount lowers the offset. With content 900 high in a rect of 400, room is
        // 500: from 480, an amount of -1 asks for 560 and stops at 500.
        list->scrollOffset = std::clamp(list->scrollOffset - amount * 80.0f, 0.0f, room);
        return;
    }
}

bool Controls::HandleOverAdvertisement(const SDL_Event& event) {
    const bool video = VideoOverlay::Showing() != nullptr;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Motion while captured goes on to Handle, which turns the view with it.
            if (!video || captured_) return false;
            pointer_ = ToPixels(event.motion.x, event.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN: {
            // Other buttons, and presses while captured, do not reach the banner; a video still
            // swallows them.
            if (event.button.button != SDL_BUTTON_LEFT || captured_) return video;
            const engine::Vector2 at = ToPixels(event.button.x, event.button.y);
            const ImVec2 point(at.x, at.y);
            const float width = static_cast<float>(window_.drawableWidth());
            const float height = static_cast<float>(window_.drawableHeight());
            if (video) {
                // The video covers the window: only its close button takes the press.
                pointer_ = at;
                if (VideoOverlay::CloseButton(width, height).Contains(point)) VideoOverlay::Close();
                return true;
            }
            engine::sdk::BannerView* banner = BannerStrip::Shown();
            if (!banner || !BannerStrip::Area(*banner, width, height).Contains(point)) return false;
            pointer_ = at;
            // uiPressed_ stays false for a tap, so the matching release queues no pointer-up for
            // the UI.
            banner->Tap();
            return true;
        }
        // If the video opened while a UI element or the trigger was held, the release is let
        // through, so Handle can end that press.
        case SDL_MOUSEBUTTONUP:
            // A press that began on the video or the banner ends there too.
            return video && !uiPressed_ && !firing_;
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
            return video;
        case SDL_KEYDOWN:
            if (!video) return false;
            // The back key closes the video as its close button does.
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) VideoOverlay::Close();
            // F11 passes on, so fullscreen still toggles during a video; other key presses stop
            // here.
            return event.key.keysym.sym != SDLK_F11;
        // Key releases come this way even during a video, so a key held since before it opened is
        // still let go.
        default:
            return false;
    }
}

bool Controls::Handle(const SDL_Event& event) {
    engine::EventSystem& events = engine::EventSystem::Current();
    if (HandleOverAdvertisement(event)) return true;
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            // Focus and minimising are tracked apart, since inBackground needs the window both
            // focused and not minimised before play goes on.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
            // A minimised window can come back maximised, so either event ends the minimised
            // state.
            if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                minimised_ = false;
            }
            break;
        case SDL_MOUSEMOTION:
            if (captured_) {
                // With another kind of sensor source the motion is dropped.
                auto* look = dynamic_cast<engine::DesktopSensorSource*>(&engine::Sensors::Current().source());
                if (look) {
                    // At a sensitivity of 0.15, moving 40 pixels right turns by 6 degrees. The
                    // vertical sign is flipped because SDL's y grows downwards.
                    look->Turn(static_cast<float>(event.motion.xrel) * sensitivity_,
                               -static_cast<float>(event.motion.yrel) * sensitivity_);
                }
            } else {
                pointer_ = ToPixels(event.motion.x, event.motion.y);
                events.QueuePointerMove(pointer_);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (captured_) {
                fireButton_ = FindFireButton();
                // Stays false when the press is not accepted, so the release then sends nothing to
                // the button.
                if (fireButton_) firing_ = events.PressDown(*fireButton_);
            } else {
                pointer_ = ToPixels(event.button.x, event.button.y);
                events.QueuePointerDown(pointer_);
                uiPressed_ = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // Checked by where the press went, not by captured_: a UI press begun before the
            // pointer was captured still gets its pointer-up.
            if (firing_) {
                if (fireButton_) events.Release(*fireButton_);
                firing_ = false;
            } else if (uiPressed_) {
                pointer_ = ToPixels(event.button.x, event.button.y);
                events.QueuePointerUp(pointer_);
            }
            uiPressed_ = false;
            break;
        case SDL_MOUSEWHEEL:
            if (!captured_) Scroll(static_cast<float>(event.wheel.y));
            break;
        case SDL_TEXTINPUT:
            events.QueueText(event.text.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            // The repeat check keeps a held F11 from flipping the window back and forth.
            if (key == SDLK_F11 && !event.key.repeat) window_.ToggleFullscreen();
            // Held keys act once, except Backspace, which goes on deleting.
            if (event.key.repeat && key != SDLK_BACKSPACE) break;
            if (key == SDLK_ESCAPE) engine::Keyboard::Press(engine::KeyCode::Escape);
            // While typing, a space arrives as SDL_TEXTINPUT instead, so it must not also count as
            // the game's key.
            if (key == SDLK_SPACE && !typing_) engine::Keyboard::Press(engine::KeyCode::Space);
            if (key == SDLK_BACKSPACE && typing_) events.QueueBackspace();
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && typing_) events.QueueSubmit();
            // The digit keys have consecutive codes, so 1 to 5 become types 0 to 4. While typing
            // they are only text.
            if (key >= SDLK_1 && key <= SDLK_5 && !typing_) {
                engine::GameObject* button = FindWeaponButton(static_cast<int>(key - SDLK_1));
                if (button && ReachesButtonItself(*button)) events.Click(*button);
            }
            break;
        }
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE) engine::Keyboard::Release(engine::KeyCode::Escape);
            // Released without asking typing_, so a Space pressed before a field took the keyboard
            // does not stay down.
            if (event.key.keysym.sym == SDLK_SPACE) engine::Keyboard::Release(engine::KeyCode::Space);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace desktop

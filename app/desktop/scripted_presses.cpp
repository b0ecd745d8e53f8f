// Scripted presses as SDL's own mouse events.
#include "desktop/scripted_presses.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

namespace desktop {

namespace {

// Turns scripted presses into SDL mouse events on SDL's own queue. For each press in the list,
// PushScriptedPresses pushes the release if its frame was the one before, or a motion and a
// button-down if its frame is now. Resolve stores a named element's position in the press itself,
// so the release lands on the same spot even if the element has moved. The caller must therefore
// pass the same list on successive frames.
void PushButton(Uint32 type, const PointerPress& press, Uint32 windowId) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = press.x;
    event.button.y = press.y;
    SDL_PushEvent(&event);
}

// Finds where a named press goes; false when no element of that name is shown.
bool Resolve(PointerPress& press, float pixelScale) {
    // A press without a name already has its coordinates.
    if (press.element.empty()) return true;
    const engine::GameObject* object = engine::GameObject::Find(press.element);
    const engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    const engine::Rect area = rect->screenRect();
    const float scale = pixelScale > 0.0f ? pixelScale : 1.0f;
    // The centre is divided down to window points: x 200 and width 100 at scale 2 give 125.
    press.x = static_cast<int>(std::lround((area.x + area.width * 0.5f) / scale));
    press.y = static_cast<int>(std::lround((area.y + area.height * 0.5f) / scale));
    return true;
}

}  // namespace

void PushScriptedPresses(std::vector<PointerPress>& presses, unsigned long long frame, std::uint32_t windowId,
                         float pixelScale) {
    for (PointerPress& press : presses) {
        // A negative x marks a press that was skipped, so no release is sent without its
        // button-down.
        if (press.frame + 1 == frame && press.x >= 0) PushButton(SDL_MOUSEBUTTONUP, press, windowId);
        if (press.frame != frame) continue;
        if (!Resolve(press, pixelScale)) {
            engine::Debug::LogWarning("--press: no element \"" + press.element + "\" is shown at frame " +
                                      std::to_string(frame) + "; nothing is pressed");
            press.element.clear();
            press.x = -1;  // its release goes nowhere either
            continue;
        }
        SDL_Event move{};
        // The motion goes first, so the pointer is already there when the button goes down.
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = windowId;
        move.motion.x = press.x;
        move.motion.y = press.y;
        SDL_PushEvent(&move);
        PushButton(SDL_MOUSEBUTTONDOWN, press, windowId);
    }
}

}  // namespace desktop

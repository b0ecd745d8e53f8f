// Scripted presses as SDL's own mouse events.
#include "desktop/scripted_presses.h"

#include <SDL.h>

namespace desktop {

namespace {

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

}  // namespace

void PushScriptedPresses(const std::vector<PointerPress>& presses, unsigned long long frame, std::uint32_t windowId) {
    for (const PointerPress& press : presses) {
        if (press.frame + 1 == frame) PushButton(SDL_MOUSEBUTTONUP, press, windowId);
        if (press.frame != frame) continue;
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = windowId;
        move.motion.x = press.x;
        move.motion.y = press.y;
        SDL_PushEvent(&move);
        PushButton(SDL_MOUSEBUTTONDOWN, press, windowId);
    }
}

}  // namespace desktop

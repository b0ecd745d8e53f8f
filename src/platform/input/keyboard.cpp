// Key state per frame, applied from the queued presses and releases at the start of a frame.
#include "platform/input/keyboard.h"

#include "platform/core/engine.h"

namespace engine {
namespace {

// Reading a key needs no keyboard to have been fed: with no engine nothing is held.
const Keyboard* Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<Keyboard>() : nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const Keyboard* k = Current();
    return k && k->held(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const Keyboard* k = Current();
    return k && k->down(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const Keyboard* k = Current();
    return k && k->up(key);
}

void Keyboard::Press(KeyCode key) { Engine::Current().System<Keyboard>().pending_.push_back({key, true}); }

void Keyboard::Release(KeyCode key) { Engine::Current().System<Keyboard>().pending_.push_back({key, false}); }

void Keyboard::Tap(KeyCode key) {
    Press(key);
    Release(key);
}

void Keyboard::OnFrameBegin() {
    down_.fill(false);
    up_.fill(false);
    for (const Change& change : pending_) {
        const std::size_t i = Index(change.key);
        if (change.pressed && !held_[i]) {
            held_[i] = true;
            down_[i] = true;
        } else if (!change.pressed && held_[i]) {
            held_[i] = false;
            up_[i] = true;
        }
    }
    pending_.clear();
}

}  // namespace engine

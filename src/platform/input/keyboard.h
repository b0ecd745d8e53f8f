// The keyboard keys the game asks about (the device's back key arrives as Escape) and their
// state per frame: held, pressed in this frame, released in this frame. The front end or a test
// feeds presses and releases; they take effect at the start of the next frame.
#pragma once

#include <array>
#include <vector>

#include "platform/core/engine_system.h"

namespace engine {

enum class KeyCode { Escape = 0, Space = 1 };

class Input {
public:
    // True while the key is held.
    static bool GetKey(KeyCode key);
    // True during the frame in which the key went down / came up.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

// Where key changes come in. A press and a release fed before the same frame are both seen in
// that frame: the key reads as pressed and released, and is not held afterwards.
class Keyboard : public EngineSystem {
public:
    static void Press(KeyCode key);
    static void Release(KeyCode key);
    // Press and release in one frame, as a quick tap of a key.
    static void Tap(KeyCode key);

    void OnFrameBegin() override;

    bool held(KeyCode key) const { return held_[Index(key)]; }
    bool down(KeyCode key) const { return down_[Index(key)]; }
    bool up(KeyCode key) const { return up_[Index(key)]; }

private:
    static constexpr std::size_t kKeys = 2;
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    struct Change {
        KeyCode key = KeyCode::Escape;
        bool pressed = false;
    };
    std::vector<Change> pending_;
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
};

}  // namespace engine

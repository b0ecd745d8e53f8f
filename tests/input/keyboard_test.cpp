// Keys as a frame sees them: held, pressed this frame, released this frame.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/input/keyboard.h"
#include "support/engine_fixture.h"

using engine::Input;
using engine::KeyCode;
using engine::Keyboard;
using testing_support::EngineHarness;

namespace {

// Records what Update saw of a key, frame by frame.
class KeyWatcher : public engine::Component {
public:
    KeyCode key = KeyCode::Escape;
    // One entry per frame, with an empty string for a frame in which the key did nothing.
    std::vector<std::string> seen;

    void Update() override {
        // The words are added in a fixed order, each with a trailing space, and expected strings
        // must match both.
        std::string frame;
        if (Input::GetKeyDown(key)) frame += "down ";
        if (Input::GetKey(key)) frame += "held ";
        if (Input::GetKeyUp(key)) frame += "up ";
        seen.push_back(frame);
    }
};

// The watcher belongs to the active scene, so the reference is good only while that scene is
// loaded. The key is set before any frame runs, so no entry is recorded for the default key.
KeyWatcher& Watch(EngineHarness& h, KeyCode key) {
    h.engine().RegisterScene("S", [](engine::Scene&) {});
    h.engine().LoadScene("S");
    auto& watcher = h.engine().activeScene()->CreateObject("watcher").AddComponent<KeyWatcher>();
    watcher.key = key;
    return watcher;
}

}  // namespace

// Being down is reported for one frame only, while held lasts until the release. The release frame
// reports up and no longer held.
TEST(Keyboard, PressHoldReleaseAcrossFrames) {
    EngineHarness h;
    KeyWatcher& watcher = Watch(h, KeyCode::Escape);
    h.Frame();
    Keyboard::Press(KeyCode::Escape);
    h.Frame();
    h.Frame();
    Keyboard::Release(KeyCode::Escape);
    h.Frame();
    h.Frame();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"", "down held ", "held ", "up ", ""}));
}

// A tap gives both edges in one frame but never reads as held, so code that polls only the held
// state misses it.
TEST(Keyboard, TapIsPressedAndReleasedInOneFrameAndNotHeldAfter) {
    EngineHarness h;
    KeyWatcher& watcher = Watch(h, KeyCode::Space);
    Keyboard::Tap(KeyCode::Space);
    h.Frame();
    h.Frame();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down up ", ""}));
}

TEST(Keyboard, KeysAreIndependentAndRepeatedPressesAreOnePress) {
    EngineHarness h;
    KeyWatcher& watcher = Watch(h, KeyCode::Space);
    Keyboard::Press(KeyCode::Escape);
    Keyboard::Press(KeyCode::Space);
    Keyboard::Press(KeyCode::Space);  // a key that is already down does not go down again
    h.Frame();
    Keyboard::Press(KeyCode::Space);
    h.Frame();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"down held ", "held "}));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

// No harness is created, so these queries must answer without an engine. The test before leaves
// Escape down, so in a shared run this also shows that a press does not outlive its engine.
TEST(Keyboard, NothingIsHeldWithoutAnEngine) {
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

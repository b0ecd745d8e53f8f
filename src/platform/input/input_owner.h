// InputOwner: one per scene, the one place that decides who answers the back key and whether
// play has the pointer. The scene's parts register with it; none of them asks another.
//
// Back key: each part that may take a press registers a claim with a rank. The press of a
// frame goes to the highest-ranked part whose claim holds (equal ranks: the first registered);
// it is decided once, on the frame's first question, so a part that acts on the press cannot
// hand it on to the next. The parts still act in their own updates: each asks BackKeyGoesTo.
//
// Pointer: play has the pointer while the game's time runs, the part playing says it wants it
// and no registered holder keeps it for the interface (an open panel, a message, the waiting
// indicator). The front end asks engine::PlayHasPointer() once per frame.
//
// Shortcuts: buttons a key of the front end presses (a weapon's number, the trigger), registered
// under a number by the buttons themselves.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class GameObject;
class Scene;

class InputOwner : public Component {
public:
    using Claim = std::function<bool()>;

    // Creates the scene's owner; the first thing a scene's assembly does.
    static InputOwner& Attach(Scene& scene);
    // The scene's owner; null when the scene has none.
    static InputOwner* Of(const Scene& scene);

    void AddBackKeyClaim(const void* key, int rank, Claim claims);
    void AddPointerHolder(const void* key, Claim holds);
    // The part playing: whether it wants the pointer now. One per scene; a second replaces it.
    void SetPlay(const void* key, Claim wantsPointer);
    void AddShortcut(const void* key, int number, GameObject* button);
    // Takes out every registration made under the key.
    void Remove(const void* key);

    // True in the frame the back key was pressed, for the part that takes that press.
    bool BackKeyGoesTo(const void* key);
    // Whether some registered part takes this frame's press.
    bool BackKeyTaken();
    bool PlayHasPointer() const;
    // The first active button registered under the number; null when there is none.
    GameObject* Shortcut(int number) const;

    void OnDestroy() override;
    ~InputOwner() override;

private:
    struct BackKeyClaim {
        const void* key;
        int rank;
        Claim claims;
    };
    struct Holder {
        const void* key;
        Claim holds;
    };
    struct ShortcutButton {
        const void* key;
        int number;
        GameObject* button;
    };

    const void* BackKeyHolder();
    void Forget();

    const Scene* scene_ = nullptr;
    std::vector<BackKeyClaim> backKey_;
    std::vector<Holder> holders_;
    std::vector<ShortcutButton> shortcuts_;
    const void* playKey_ = nullptr;
    Claim play_;
    // The decision of the frame the back key was last asked about.
    unsigned long long decidedFrame_ = 0;
    bool decided_ = false;
    const void* holder_ = nullptr;
};

// The shortcut the front end's fire control presses; the keys 1 to 5 press shortcuts 0 to 4.
constexpr int kTriggerShortcut = -1;

// The active scene's answer: whether play has the pointer (false where no scene plays).
bool PlayHasPointer();
// The active scene's shortcut button under the number, or null.
GameObject* ShortcutButton(int number);

}  // namespace engine

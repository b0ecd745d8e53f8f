// InputOwner: the scene's back key, pointer and shortcut registrations.
#include "platform/input/input_owner.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/keyboard.h"

namespace engine {

namespace {

// The owners of the scenes that have one; a scene has at most one.
std::vector<InputOwner*>& Owners() {
    static std::vector<InputOwner*> owners;
    return owners;
}

}  // namespace

InputOwner& InputOwner::Attach(Scene& scene) {
    InputOwner& owner = scene.CreateObject("InputOwner").AddComponent<InputOwner>();
    // Of finds an owner by this pointer, so it is set before the owner joins the list.
    owner.scene_ = &scene;
    Owners().push_back(&owner);
    return owner;
}

InputOwner* InputOwner::Of(const Scene& scene) {
    for (InputOwner* owner : Owners()) {
        if (owner->scene_ == &scene) return owner;
    }
    return nullptr;
}

// The key is an opaque address, compared but never dereferenced here; the same key later withdraws
// the claim through Remove.
void InputOwner::AddBackKeyClaim(const void* key, int rank, Claim claims) {
    backKey_.push_back({key, rank, std::move(claims)});
}

void InputOwner::AddPointerHolder(const void* key, Claim holds) { holders_.push_back({key, std::move(holds)}); }

void InputOwner::SetPlay(const void* key, Claim wantsPointer) {
    playKey_ = key;
    play_ = std::move(wantsPointer);
}

void InputOwner::AddShortcut(const void* key, int number, GameObject* button) {
    shortcuts_.push_back({key, number, button});
}

void InputOwner::Remove(const void* key) {
    std::erase_if(backKey_, [key](const BackKeyClaim& claim) { return claim.key == key; });
    std::erase_if(holders_, [key](const Holder& holder) { return holder.key == key; });
    std::erase_if(shortcuts_, [key](const ShortcutButton& shortcut) { return shortcut.key == key; });
    if (playKey_ == key) {
        playKey_ = nullptr;
        play_ = nullptr;
    }
    // The frame's decision stays made: if the holder is removed after it was chosen, BackKeyHolder
    // returns null for the rest of that frame and the press does not pass to another part.
    if (holder_ == key) holder_ = nullptr;
}

const void* InputOwner::BackKeyHolder() {
    const unsigned long long frame = Time::frameCount();
    if (decided_ && decidedFrame_ == frame) return holder_;
    decided_ = true;
    decidedFrame_ = frame;
    holder_ = nullptr;
    int best = 0;
    for (const BackKeyClaim& claim : backKey_) {
        // The first claim that holds wins whatever its rank, even a negative one; after that only
        // a strictly higher rank replaces it. With ranks 5, 10, 10 all holding, the second is
        // chosen and the third is not even asked, because the rank is tested before the callback
        // runs.
        if ((!holder_ || claim.rank > best) && claim.claims()) {
            holder_ = claim.key;
            best = claim.rank;
        }
    }
    return holder_;
}

bool InputOwner::BackKeyGoesTo(const void* key) {
    // The key state is tested first, so claims are polled only in a frame with a press. A null key
    // is refused because it would otherwise equal the null that means no holder.
    return Input::GetKeyDown(KeyCode::Escape) && key && BackKeyHolder() == key;
}

bool InputOwner::BackKeyTaken() { return Input::GetKeyDown(KeyCode::Escape) && BackKeyHolder() != nullptr; }

bool InputOwner::PlayHasPointer() const {
    // An empty std::function throws when called, so play_ is tested before it is asked. While time
    // is stopped no callback runs at all.
    if (Time::timeScale() <= 0.0f || !play_ || !play_()) return false;
    return std::none_of(holders_.begin(), holders_.end(), [](const Holder& holder) { return holder.holds(); });
}

GameObject* InputOwner::Shortcut(int number) const {
    for (const ShortcutButton& shortcut : shortcuts_) {
        // An inactive button does not end the search, so several buttons can share a number and
        // the first active one in registration order answers.
        if (shortcut.number == number && shortcut.button && shortcut.button->activeInHierarchy()) return shortcut.button;
    }
    return nullptr;
}

// Erasing an owner that is already gone does nothing, so OnDestroy and the destructor can both
// call this, and Of cannot return a destroyed owner.
void InputOwner::Forget() { std::erase(Owners(), this); }

void InputOwner::OnDestroy() { Forget(); }

InputOwner::~InputOwner() { Forget(); }

bool PlayHasPointer() {
    const Scene* scene = SceneManager::GetActiveScene();
    const InputOwner* owner = scene ? InputOwner::Of(*scene) : nullptr;
    return owner && owner->PlayHasPointer();
}

GameObject* ShortcutButton(int number) {
    const Scene* scene = SceneManager::GetActiveScene();
    const InputOwner* owner = scene ? InputOwner::Of(*scene) : nullptr;
    return owner ? owner->Shortcut(number) : nullptr;
}

}  // namespace engine

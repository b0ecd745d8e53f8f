// Lifecycle callbacks: each is delivered at most once per transition.
#include "platform/core/lifecycle.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

void Lifecycle::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so an Awake that activates its own object again does not receive a
    // second one.
    c.awoken_ = true;
    c.Awake();
}

void Lifecycle::Enable(Component& c) {
    // OnEnable needs a delivered Awake and the component's own enabled flag, and is not repeated
    // until Disable clears the delivery.
    if (!c.awoken_ || c.enableDelivered_ || !c.enabled_ || c.destroyed_) return;
    c.enableDelivered_ = true;
    c.OnEnable();
}

void Lifecycle::Disable(Component& c) {
    // Keeps the callbacks paired: without a delivered OnEnable there is no OnDisable.
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    c.OnDisable();
}

void Lifecycle::Start(Component& c) {
    if (c.started_) return;
    c.started_ = true;
    c.Start();
}

bool Lifecycle::Started(const Component& c) { return c.started_; }

bool Lifecycle::Destroyed(const Component& c) { return c.destroyed_; }

void Lifecycle::ActivateTree(GameObject& root) {
    // An inactive child ends the descent, so its whole subtree stays untouched.
    if (!root.activeSelf_) return;
    // Index loops: an Awake may attach components or create children.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        Awaken(c);
        // Awake may have switched the object or a parent off, hence the check for each component.
        if (root.activeInHierarchy()) Enable(c);
    }
    for (size_t i = 0; i < root.transform().children().size(); ++i) {
        GameObject& child = root.transform().children()[i]->gameObject();
        if (root.activeInHierarchy()) ActivateTree(child);
    }
}

void Lifecycle::DeactivateTree(GameObject& root, bool includeRoot) {
    // The root's own flag may already be false, so the caller vouches for it; children that are
    // off themselves were not active before and are skipped.
    if (!includeRoot && !root.activeSelf_) return;
    Engine& engine = root.scene().engine();
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        Disable(c);
        // Runs even when Disable had nothing to deliver, so a disabled component's routines stop
        // too.
        engine.routines().StopAll(&c);
    }
    for (size_t i = 0; i < root.transform().children().size(); ++i) {
        DeactivateTree(root.transform().children()[i]->gameObject(), false);
    }
}

void Lifecycle::Retire(Component& c) {
    Disable(c);
    c.gameObject().scene().engine().routines().StopAll(&c);
}

void Lifecycle::SendDestroy(Component& c) {
    if (c.destroyed_) return;
    const bool wasAwake = c.awoken_;
    // Set before OnDestroy, so component lookups skip it and it can no longer be awoken or
    // enabled.
    c.destroyed_ = true;
    if (wasAwake) c.OnDestroy();
    // Routines the destroy step itself started must not outlive the component either.
    c.gameObject().scene().engine().routines().StopAll(&c);
}

}  // namespace engine

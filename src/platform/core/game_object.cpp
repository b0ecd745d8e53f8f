// Scene objects: activation, attaching components, copies, removal.
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {
    scene.engine().TrackObject(this, true);
}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at their object.
    components_.clear();
    // Untracking comes last, so the object is still tracked while its components' destructors run.
    scene_->engine().TrackObject(this, false);
}

void GameObject::SetTag(std::string tag) {
    // Setting the same tag again must not count as a change, or lists kept by tag would be dropped
    // for nothing.
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    scene_->engine().MarkStructureChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips, since the answer depends on it. Under an inactive parent both
    // readings are false, so the flag changes but no callbacks run.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    scene_->engine().MarkActivityChanged();
    const bool nowActive = activeInHierarchy();
    if (wasActive == nowActive || !scene_->live()) return;
    if (nowActive) {
        Lifecycle::ActivateTree(*this);
    } else {
        Lifecycle::DeactivateTree(*this, true);
    }
}

// The earlier state has to come from the caller, because activeInHierarchy() walks the parent
// links as they stand now.
void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    scene_->engine().MarkParentChanged();
    const bool nowActive = activeInHierarchy();
    if (wasActiveInHierarchy == nowActive || !scene_->live()) return;
    if (nowActive) {
        Lifecycle::ActivateTree(*this);
    } else {
        Lifecycle::DeactivateTree(*this, true);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move below, which leaves the pointer empty.
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->engine().MarkStructureChanged();
    if (scene_->live() && activeInHierarchy()) {
        Lifecycle::Awaken(c);
        // Asked again because Awake may have deactivated the object; OnEnable then waits for the
        // next activation.
        if (activeInHierarchy()) Lifecycle::Enable(c);
    }
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindWithTag(tag) : nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindRunning([](const GameObject& o, std::string_view n) { return o.name() == n; }, name)
                  : nullptr;
}

// An object outside the copied tree maps to itself, so a copy's references to outside things keep
// their target.
GameObject* CloneMap::Map(GameObject* original) const {
    for (const auto& [from, to] : objects_) {
        if (from == original) return to;
    }
    return original;
}

Component* CloneMap::Map(Component* original) const {
    for (const auto& [from, to] : components_) {
        if (from == original) return to;
    }
    return original;
}

namespace {

// The order matters: the copy is placed and its references remapped before activation, so Awake
// and OnEnable already see the final position and the copied objects.
GameObject& CopyAndStart(const GameObject& original, Transform* parent, const Vector3* position,
                         const Quaternion* rotation) {
    // The parent's scene wins over the original's, so a copy can land in another scene.
    Scene& scene = parent ? parent->gameObject().scene() : original.scene();
    CloneMap map;
    GameObject& copy = scene.CopyTree(original, parent, map);
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);
    map.RemapAll();
    // An inactive copy gets no callbacks here; a later SetActive delivers them through the same
    // ActivateTree.
    if (scene.live() && copy.activeInHierarchy()) Lifecycle::ActivateTree(copy);
    return copy;
}

}  // namespace

void CloneMap::RemapAll() const {
    for (const auto& entry : components_) entry.second->OnCloned(*this);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return CopyAndStart(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return CopyAndStart(original, parent, &position, &rotation);
}

// Only files a request with the engine, so the pointer is not freed by this call; null is ignored.
void Destroy(GameObject* object) {
    if (!object) return;
    object->scene().engine().RequestDestroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    component->gameObject().scene().engine().RequestDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine& engine = object->scene().engine();
    // The whole tree moves, not just the given object: called on a child, it takes the root and
    // all siblings along.
    GameObject& root = object->transform().root().gameObject();
    // A tree already in the persistent scene stays put, so repeated calls do nothing.
    if (&root.scene() == &engine.persistentScene()) return;
    root.scene().MoveTreeTo(root, engine.persistentScene());
}

}  // namespace engine

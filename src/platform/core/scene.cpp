// Scenes: creating, copying, moving and destroying object trees.
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"

namespace engine {

// Creates, searches, copies, transfers and frees the objects of a scene. The scene's list owns the
// objects in creation order, while the tree shape lives in raw parent and child pointers between
// transforms, so the two have to be kept in step. CopyTree builds each node through CreateObject.
// MoveTreeTo and DestroyNow first flatten the tree with CollectTree, because links and list change
// while they work. Creating, moving and destroying each report a structure change to the engine.
Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() = default;

// The returned reference survives later growth of the list, because the list holds pointers to the
// objects and not the objects themselves.
GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    engine_->MarkStructureChanged();
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
        object.transform_.Moved();
    }
    return object;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (!object->transform().parent()) roots.push_back(object.get());
    }
    return roots;
}

// An inactive match is passed over and the scan goes on, so a later active object can still be
// returned; null when there is none.
GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->tag() == tag && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->name() == name && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
}

// Depth first: the object, its components, then its children under the new transform, all recorded
// in the same map. The parent must lie outside the original's tree: the copy is linked to it
// before the children are walked, so the walk would otherwise reach the copy itself.
GameObject& Scene::CopyTree(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject& copy = CreateObject(original.name(), parent);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    // The local values above were written straight to the fields, bypassing the setters, so the
    // change has to be announced here.
    copy.transform_.Moved();
    map.objects_.emplace_back(&original, &copy);
    for (const auto& component : original.components_) {
        std::unique_ptr<Component> cloned = component->Clone();
        // A component without a clone is logged and gets no map entry; the rest of the tree is
        // still copied.
        if (!cloned) {
            Debug::LogError("Copy of '" + original.name() + "' leaves out a component that cannot be copied");
            continue;
        }
        cloned->gameObject_ = &copy;
        // Recorded before the move below, which leaves cloned null.
        map.components_.emplace_back(component.get(), cloned.get());
        copy.components_.push_back(std::move(cloned));
    }
    for (const Transform* child : original.transform_.children()) {
        CopyTree(child->gameObject(), &copy.transform_, map);
    }
    return copy;
}

namespace {

// Parents come before their descendants: a root with children A and B, where A has child A1, gives
// root, A, A1, B.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectTree(child->gameObject(), out);
}

}  // namespace

void Scene::MoveTreeTo(GameObject& root, Scene& target) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    root.transform_.DetachFromParent();
    for (GameObject* object : tree) {
        // Only the owning pointer changes lists, so the object keeps its address and the links
        // inside the tree stay valid.
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [object](const auto& owned) { return owned.get() == object; });
        if (it == objects_.end()) continue;
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
        object->scene_ = &target;
    }
    engine_->MarkStructureChanged();
}

// Works on a snapshot of the tree, since callbacks may reshape it.
void Scene::DestroyNow(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // Everything in the tree is disabled, then told it is destroyed, before anything is freed.
    for (GameObject* object : tree) {
        object->destroyRequested_ = true;
        // The size is read again each turn, so the loop stays valid if the component list grows
        // during a call.
        for (size_t i = 0; i < object->components_.size(); ++i) Lifecycle::Retire(*object->components_[i]);
    }
    for (GameObject* object : tree) {
        for (size_t i = 0; i < object->components_.size(); ++i) Lifecycle::SendDestroy(*object->components_[i]);
    }
    for (GameObject* object : tree) engine_->NotifyObjectDestroyed(*object);
    root.transform_.DetachFromParent();
    for (GameObject* object : tree) {
        // A child re-parented elsewhere during the destroy callbacks is still destroyed with
        // this tree; unhook it so no parent keeps a dangling child.
        object->transform_.DetachFromParent();
        // Children still listed here either belong to the tree and are freed below, or were
        // attached after the snapshot and live on as roots.
        for (Transform* child : object->transform_.children_) {
            child->parent_ = nullptr;
            child->Moved();
        }
        object->transform_.children_.clear();
    }
    std::erase_if(objects_, [&tree](const std::unique_ptr<GameObject>& owned) {
        return std::find(tree.begin(), tree.end(), owned.get()) != tree.end();
    });
    engine_->MarkStructureChanged();
}

void Scene::DestroyAll() {
    // The front is looked up afresh each turn, so objects created by destroy callbacks go too. It
    // need not be a root, hence the climb to the top of its tree.
    while (!objects_.empty()) {
        GameObject& root = objects_.front()->transform().root().gameObject();
        DestroyNow(root);
    }
}

}  // namespace engine

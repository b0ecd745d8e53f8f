// The placement of a scene object and its place in the object tree.
// Local position, rotation and scale are stored; world values are composed through the parents
// and kept until this transform or one of its parents changes (or it moves in the tree).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/rotation.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// A world placement: where, turned how, scaled how.
struct Placement {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Quaternion rotation = rot::identity;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) { Moved(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    // Tree.
    Transform* parent() const { return parent_; }
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Room for this many children, made ahead of play: an object that takes children during
    // play (a carrier, a holder of released boxes) then does so without allocating.
    void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(std::max(count, 0))); }
    // A moved child becomes the parent's last child. With worldPositionStays the world
    // placement is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Local placement.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; Moved(); }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); Moved(); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; Moved(); }
    Vector3 localEulerAngles() const { return rot::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = rot::Euler(e); Moved(); }

    // World placement.
    Vector3 position() const { return World().position; }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rot::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(rot::Euler(e)); }
    Vector3 lossyScale() const { return World().scale; }
    // All three at once, the same values the three calls give.
    Placement placement() const { return World(); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // Changes whenever the world placement may have changed: this transform's or a parent's
    // local values, or the chain of parents. Equal stamps mean an equal placement(), so a
    // world value computed from it can be kept until the stamp moves on.
    std::uint64_t placementStamp() const;

    Vector3 forward() const { return rotation() * vec::forward; }
    Vector3 right() const { return rotation() * vec::right; }
    Vector3 up() const { return rotation() * vec::up; }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = vec::up);

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    // The local values or the parent changed: the world placement of this transform and of
    // everything under it is to be composed again. A transform whose world placement is stale
    // has stale ones all the way down, so the marking stops at the first stale one. Every
    // change also takes the next value of one clock, so a chain's greatest value changes
    // whenever any member of the chain changes or the chain itself does.
    void Moved() {
        version_ = ++placementClock_;
        if (!worldStale_) MarkStale();
    }
    void MarkStale();
    const Placement& World() const {
        if (worldStale_) ComposeWorld();
        return world_;
    }
    void ComposeWorld() const;

    static inline std::uint64_t placementClock_ = 0;
    GameObject* gameObject_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f, 0.0f, 0.0f};
    Quaternion localRotation_ = rot::identity;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    std::uint64_t version_ = 0;
    // Derived from the local values of this transform and its parents, never stored.
    mutable Placement world_;
    mutable bool worldStale_ = true;
};

}  // namespace engine

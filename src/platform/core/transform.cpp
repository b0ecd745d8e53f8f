// World placement composed through the parents, and the object tree's ordered children.
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace engine {

// Stores placement relative to the parent and derives world placement from it. MarkStale flags the
// cached world placements of a subtree, and ComposeWorld rebuilds them from the nearest ancestor
// whose placement is still known. The world setters go the other way, turning a world value into a
// local one through the parent. A link exists on both sides, as a parent pointer and as an entry
// in the parent's ordered child list, and both must change together.
Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// The local values are left alone, so the world placement shifts when the parent goes; SetParent
// puts it back when asked to.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Moved();
}

// A transform counts as a child of itself, which is how SetParent also refuses to make it its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    // All of this is read before the links change; afterwards it would describe the object under
    // its new parent.
    const bool wasActive = gameObject_->activeInHierarchy();
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    Moved();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Scales multiply down the tree, so the local scale is a quotient: world 2 under a parent
        // of 4 gives 0.5. An axis where the parent's scale is 0 cannot be divided and takes the
        // world scale as it is.
        const Vector3 parentScale = parent ? parent->lossyScale() : vec::one;
        localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        Moved();
    }
    // Comes last, so the object sees its final parent and placement, along with whether it was
    // active before.
    gameObject_->OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts places after this transform has been taken out: with children A, B, C, moving A
// to 1 gives B, A, C. Values out of range are clamped, and roots are left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// With three children this passes 3, which the clamp lowers to 2, the end of the list once this
// one is out.
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Each path part names a direct child. If several share the name, the next is tried when the rest
// of the path is not found under the first.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::MarkStale() {
    worldStale_ = true;
    for (Transform* child : children_) {
        // A stale child already has only stale descendants, because ComposeWorld clears an
        // ancestor's flag before a descendant's; the descent can stop there.
        if (!child->worldStale_) child->MarkStale();
    }
}

void Transform::ComposeWorld() const {
    // From the nearest parent whose placement is still known down to this one, each step
    // composed as the parent's placement applied to the child's local values.
    constexpr int kKeptDepth = 32;
    const Transform* chain[kKeptDepth];
    int depth = 0;
    const Transform* top = this;
    // With 40 stale levels, the nearest 32 go into the chain and top stops at the 33rd, whose
    // recursive call composes the remaining 8.
    for (; top && top->worldStale_ && depth < kKeptDepth; top = top->parent_) chain[depth++] = top;
    // Deeper than the kept chain: the rest is composed first.
    if (top && top->worldStale_) top->ComposeWorld();
    // The chain starts with this transform, so it is walked backwards: a parent's world placement
    // must be ready before its child reads it.
    for (int i = depth - 1; i >= 0; --i) {
        const Transform& t = *chain[i];
        if (!t.parent_) {
            t.world_ = Placement{t.localPosition_, t.localRotation_, t.localScale_};
        } else {
            const Placement& p = t.parent_->world_;
            // Scale, then rotation, then offset: an unrotated parent at (10, 0, 0) with scale 2
            // puts local (1, 0, 0) at (12, 0, 0).
            t.world_.position = p.position + p.rotation * (p.scale * t.localPosition_);
            t.world_.rotation = glm::normalize(p.rotation * t.localRotation_);
            t.world_.scale = p.scale * t.localScale_;
        }
        t.worldStale_ = false;
    }
}

// Takes the highest version from here up to the root, so a moved ancestor can show in the stamp
// although this transform's own version is unchanged.
std::uint64_t Transform::placementStamp() const {
    std::uint64_t stamp = 0;
    for (const Transform* t = this; t; t = t->parent_) stamp = std::max(stamp, t->version_);
    return stamp;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Moved();
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    localRotation_ = parent_ ? glm::normalize(rot::Inverse(parent_->rotation()) * q) : glm::normalize(q);
    Moved();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Placement p = placement();
    return p.position + p.rotation * (p.scale * local);
}

// Undoes TransformPoint in reverse order: offset, rotation, scale. An axis with scale 0 has no
// inverse and gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 scale = lossyScale();
    const Vector3 unrotated = rot::Inverse(rotation()) * (world - position());
    return Vector3(scale.x != 0 ? unrotated.x / scale.x : 0.0f,
                   scale.y != 0 ? unrotated.y / scale.y : 0.0f,
                   scale.z != 0 ? unrotated.z / scale.z : 0.0f);
}

// Position and scale play no part, so the vector keeps its length.
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return rot::Inverse(rotation()) * world;
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion turn = rot::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * turn);
        Moved();
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = rot::AngleAxis(degrees, axis);
    // Swings the offset from the point: around the origin, 180 degrees about the y axis takes (1,
    // 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (vec::SqrMagnitude(direction) < 1e-12f) return;
    SetRotation(rot::LookRotation(direction, worldUp));
}

}  // namespace engine

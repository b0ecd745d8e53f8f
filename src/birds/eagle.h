// Eagle: the hunting bird. Released far out with a prey (a flying pigeon or crow) or none, it
// chases the prey, glides in when close, catches it and carries it off to a distant point where
// it leaves with it, dropping the prey back into its pool. It takes three hits: the first two
// make it let go of its prey and flee faster, the third kills it (20 points).
#pragma once

#include "kinds/bird_table.h"
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class Eagle : public engine::Behaviour<Eagle>, public Shootable {
public:
    static constexpr int kStartHealth = 150;
    static constexpr int kHitDamage = 55;
    static constexpr float kEscapeSpeedFactor = 1.2f;
    static constexpr float kCatchDistance = 0.7f;
    static constexpr float kGlideDistance = 3.0f;
    static constexpr float kFarDistance = 1.0f;

    engine::Transform* CurrentTarget = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* thisTransform = nullptr;
    float speed = 0.0f;
    int health = 0;

    void OnCloned(const engine::CloneMap& map) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Places the eagle far out, gives it its prey (or a point above the player) and hunts.
    void EagleSetInfo(float mySpeed, engine::Transform* myTarget);
    engine::Vector3 ReturnNewTarget();
    engine::Routine GoForHunt();
    engine::Routine GoAwayEagle();
    // One hit.
    void Die() override;

    // The point it flies to when it has no prey; one per eagle, reused, never removed.
    engine::GameObject* marker() const { return marker_; }
    // Whether the eagle is carrying its prey right now.
    bool IsCarrying() const;

private:
    void CacheTransform();
    // Moves this eagle's marker to a point high above the player and returns it.
    engine::Transform* PlaceMarker();
    void SetGlide(bool glide);

    engine::GameObject* marker_ = nullptr;
};

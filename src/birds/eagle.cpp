// Eagle: start points, the hunt, the carry, the escape after a hit, and death.
#include "birds/eagle.h"

#include "birds/bird_hits.h"
#include "birds/bird_rules.h"
#include "birds/crow.h"
#include "birds/pigeon.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"

namespace {

constexpr float kChaseTurn = 0.7f;
constexpr float kCarryTurn = 0.5f;
constexpr float kAimRaise = 0.15f;
constexpr float kFarPointReach = 110.0f;
constexpr float kFarPointHeight = 15.0f;

// Pushes a start coordinate out of the band around the player: 0..25 becomes 25, -25..-1 -25.
int PushOut(int value) {
    if (value >= 0 && value <= 25) return 25;
    if (value >= -25 && value <= -1) return -25;
    return value;
}

// A point on the horizon along a direction, measured from the world origin.
engine::Vector3 FarPoint(const engine::Vector3& direction) {
    return {kFarPointReach * direction.x, kFarPointHeight, kFarPointReach * direction.z};
}

// One step towards a point: turn by the fraction, then fly forward. Returns the distance to the
// point measured before the move.
float StepTowards(engine::Transform& t, const engine::Vector3& point, float speed, float turnFactor) {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 here = t.position();
    const engine::Quaternion look = engine::rot::LookRotation(point - here, engine::vec::up);
    t.SetRotation(engine::rot::Slerp(t.rotation(), look, speed * turnFactor * dt));
    const float distance = engine::vec::Distance(here, point);
    t.SetPosition(here + t.forward() * (speed * dt));
    return distance;
}

}  // namespace

void Eagle::CacheTransform() {
    if (!thisTransform) thisTransform = &transform();
}

void Eagle::OnCloned(const engine::CloneMap& map) {
    animator = map.MapAs(animator);
    thisTransform = nullptr;
    marker_ = nullptr;
    CurrentTarget = nullptr;
}

void Eagle::OnTriggerEnter(engine::Collider& other) {
    if (bird_hits::IsStoneOrExplosion(other)) Die();
}

engine::Vector3 Eagle::ReturnNewTarget() {
    const int x = engine::Random::Range(-50, 50);
    const int y = engine::Random::Range(10, 20);
    const int z = engine::Random::Range(-50, 50);
    return {static_cast<float>(PushOut(x)), static_cast<float>(y), static_cast<float>(PushOut(z))};
}

engine::Transform* Eagle::PlaceMarker() {
    const engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) engine::Debug::LogWarning("No object tagged Player: the eagle aims above the origin");
    const engine::Vector3 base = player ? player->transform().position() : engine::vec::zero;
    const int dx = engine::Random::Range(-10, 10);
    const int dy = engine::Random::Range(20, 30);
    const int dz = engine::Random::Range(-10, 10);
    if (!marker_) marker_ = &gameObject().scene().CreateObject(gameObject().name() + " target");
    marker_->transform().SetPosition(base + engine::Vector3(static_cast<float>(dx), static_cast<float>(dy),
                                                            static_cast<float>(dz)));
    return &marker_->transform();
}

void Eagle::EagleSetInfo(float mySpeed, engine::Transform* myTarget) {
    health = kStartHealth;
    CacheTransform();
    thisTransform->SetPosition(ReturnNewTarget());
    CurrentTarget = myTarget;
    speed = mySpeed;
    if (!CurrentTarget) CurrentTarget = PlaceMarker();
    gameObject().SetActive(true);
    StartCoroutine(GoForHunt());
}

void Eagle::SetGlide(bool glide) {
    if (animator) animator->SetBool("Glide", glide);
}

bool Eagle::IsCarrying() const {
    return CurrentTarget && thisTransform && CurrentTarget->parent() == thisTransform;
}

engine::Routine Eagle::GoForHunt() {
    float distance = 1000.0f;
    bool gliding = false;
    for (;;) {
        const engine::Vector3 aim = CurrentTarget->position() + engine::Vector3(0.0f, kAimRaise, 0.0f);
        distance = StepTowards(*thisTransform, aim, speed, kChaseTurn);
        co_await engine::NextFrame{};
        if (distance <= kCatchDistance) break;
        if (distance < kGlideDistance && !gliding) {
            gliding = true;
            SetGlide(true);
        }
    }

    // The catch: off towards the horizon ahead, with the prey (a marker catches nothing).
    const engine::Vector3 far = FarPoint(thisTransform->forward());
    distance = 1000.0f;
    SetGlide(false);
    if (Pigeon* pigeon = CurrentTarget->gameObject().GetComponent<Pigeon>()) {
        pigeon->CatchedByEagle(*thisTransform);
    } else if (Crow* crow = CurrentTarget->gameObject().GetComponent<Crow>()) {
        crow->CatchedByEagle(*thisTransform);
    }
    do {
        distance = StepTowards(*thisTransform, far, speed, kCarryTurn);
        co_await engine::NextFrame{};
    } while (distance > kFarDistance);

    SetGlide(false);
    if (Pigeon* pigeon = CurrentTarget->gameObject().GetComponent<Pigeon>()) {
        pigeon->ResetParent();
    } else if (Crow* crow = CurrentTarget->gameObject().GetComponent<Crow>()) {
        crow->ResetParent();
    }
    gameObject().SetActive(false);
}

engine::Routine Eagle::GoAwayEagle() {
    if (CurrentTarget) {
        if (Pigeon* pigeon = CurrentTarget->gameObject().GetComponent<Pigeon>()) {
            pigeon->SaveCatchedPigeon();
        } else if (Crow* crow = CurrentTarget->gameObject().GetComponent<Crow>()) {
            crow->SaveCatchedPigeon();
        }
    }
    speed *= kEscapeSpeedFactor;
    bird_hits::Feathers(thisTransform->position());
    const engine::Vector3 far = FarPoint(thisTransform->right());
    float distance = 1000.0f;
    SetGlide(false);
    do {
        distance = StepTowards(*thisTransform, far, speed, kCarryTurn);
        co_await engine::NextFrame{};
    } while (distance > kFarDistance);
    gameObject().SetActive(false);
}

void Eagle::Die() {
    CacheTransform();
    health -= kHitDamage;
    if (health > 0) {
        StopAllCoroutines();
        StartCoroutine(GoAwayEagle());
        return;
    }
    bird_hits::ReportKill(EntityType::eagle);
    bird_hits::Feathers(thisTransform->position());
    // A prey in its claws would otherwise stay hidden under the dead eagle, lost to its pool
    // and carried again when the eagle is next released: it goes back to its pool.
    if (IsCarrying()) {
        if (Pigeon* pigeon = CurrentTarget->gameObject().GetComponent<Pigeon>()) {
            pigeon->ResetParent();
        } else if (Crow* crow = CurrentTarget->gameObject().GetComponent<Crow>()) {
            crow->ResetParent();
        }
    }
    gameObject().SetActive(false);
}

// Its pool and spawn: the spawner's own eagle routine, no flock numbers.
const BirdRules kEagleRules{
    EntityType::eagle, "AllEagleParents", "Eagle", nullptr,
    [](engine::GameObject& member, const BirdAnimations& animations) {
        AddAnimatedBird<Eagle>(member, animations.eagle);
        // The prey it carries hangs under it as a child: room for it now, not at the catch.
        member.transform().ReserveChildren(member.transform().childCount() + 1);
    },
    [](BirdsManager& spawner) { return spawner.MakeAnEagle(); },
};

// SeeGull: placement, circling, and the two hits.
#include "birds/see_gull.h"

#include "birds/bird_hits.h"
#include "birds/bird_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"

namespace {

constexpr float kFleeTurn = 0.5f;
constexpr float kFarPointReach = 110.0f;
constexpr float kFarPointHeight = 15.0f;
constexpr float kFarDistance = 1.0f;

}  // namespace

// The cached pointer would still name the transform of the bird that was cloned, so the copy drops
// it; SetInfo, Update and Die fetch their own when it is null.
void SeeGull::OnCloned(const engine::CloneMap&) { thisTransform = nullptr; }

void SeeGull::SetInfo(float MySpeed, int MyHealth) {
    speed = MySpeed;
    health = MyHealth;
    if (!thisTransform) thisTransform = &transform();
    RotatePivot = engine::vec::zero;
    RotatePivot.y = static_cast<float>(engine::Random::Range(8, 15));
    thisTransform->SetPosition(RotatePivot);
    int c = engine::Random::Range(5, 15);
    int d = engine::Random::Range(5, 15);
    const int s = engine::Random::Range(0, 2);
    // One draw flips both offsets, so the start lies in the +x +z or the -x -z quarter: 7 and 12
    // become -7 and -12.
    if (s == 1) {
        c = -c;
        d = -d;
    }
    RotatePivot.x += static_cast<float>(c);
    RotatePivot.z += static_cast<float>(d);
    thisTransform->SetPosition(RotatePivot);
    // Switched on last, once speed, health and place are set; from here FirstFree no longer offers
    // it.
    gameObject().SetActive(true);
}

void SeeGull::Update() {
    if (!thisTransform) thisTransform = &transform();
    const float dt = engine::Time::deltaTime();
    // Turn rate and pace both grow with speed, so the circle keeps a radius of about 11.5 units:
    // at speed 4 it turns 20 degrees a second and is round in 18 seconds.
    thisTransform->Rotate({0.0f, speed * kCircleFactor * dt, 0.0f}, engine::Space::Self);
    thisTransform->SetPosition(thisTransform->position() + thisTransform->forward() * (speed * dt));
}

void SeeGull::OnTriggerEnter(engine::Collider& other) {
    if (bird_hits::IsStoneOrExplosion(other)) Die();
}

void SeeGull::Die() {
    if (!thisTransform) thisTransform = &transform();
    // Health of 100 falls to 45 and the gull flees, then to -10 and it dies; with 55 or less the
    // first hit kills.
    health -= kHitDamage;
    if (health > 0) {
        // A further hit during a flight must not leave two routines steering the same bird.
        StopAllCoroutines();
        StartCoroutine(GoAwayEagle());
        return;
    }
    bird_hits::ReportKill(EntityType::seeGull);
    bird_hits::Feathers(thisTransform->position());
    gameObject().SetActive(false);
}

engine::Routine SeeGull::GoAwayEagle() {
    speed *= kFleeSpeedFactor;
    bird_hits::Feathers(thisTransform->position());
    const engine::Vector3 right = thisTransform->right();
    // The far point is fixed once, measured from the world origin and not from the gull: a right
    // of (0.6, 0, 0.8) gives (66, 15, 88).
    const engine::Vector3 far{kFarPointReach * right.x, kFarPointHeight, kFarPointReach * right.z};
    float distance = 1000.0f;
    while (distance > kFarDistance) {
        const float dt = engine::Time::deltaTime();
        const engine::Vector3 here = thisTransform->position();
        const engine::Quaternion look = engine::rot::LookRotation(far - here, engine::vec::up);
        thisTransform->SetRotation(engine::rot::Slerp(thisTransform->rotation(), look, speed * kFleeTurn * dt));
        distance = engine::vec::Distance(here, far);
        thisTransform->SetPosition(here + thisTransform->forward() * (speed * dt));
        co_await engine::NextFrame{};
    }
    // Reaching the point frees the pool member without reporting a kill.
    gameObject().SetActive(false);
}

// Its pool and spawn: a flock kind whose health is whole hits.
const BirdRules kSeeGullRules{
    EntityType::seeGull, "AllSeeGullParents", "SeeGull",
    [](engine::GameObject& member, const BirdsManager::FlockSpawn& numbers) {
        if (SeeGull* gull = member.GetComponent<SeeGull>()) gull->SetInfo(numbers.speed, static_cast<int>(numbers.health));
    },
    [](engine::GameObject& member, const BirdAnimations& animations) {
        member.AddComponent<SeeGull>();
        member.AddComponent<engine::Animator>().SetController(animations.bird);
    },
    [](BirdsManager& spawner) { return spawner.MackASeeGull(); },
};

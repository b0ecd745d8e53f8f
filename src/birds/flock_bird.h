// The behaviour pigeons and crows share. Once set up, a flock bird flies from one random point of
// a box around the world origin to the next, turning smoothly towards each; an eagle may catch
// it, carry it and drop it back into its pool or let it fly on; a stone, an explosion or a shot
// kills it. Pigeon and Crow differ only in the traits they give this template: the name and
// type of their state field, the height of their target box, the kill they report, and whether
// a capture is logged.
#pragma once

#include "birds/bird_hits.h"
#include "kinds/bird_table.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"

// Self provides: `State& FlightState()`, `static constexpr EntityType kKill`,
// `static constexpr bool kHalfHeightTargets` and `static constexpr bool kLogsCaptor`.
template <class Self, class State>
class FlockBird : public engine::Behaviour<Self>, public Shootable {
public:
    // Arrival: a target this close is given up for a new one.
    static constexpr float kArrivalDistance = 15.0f;
    static constexpr float kTurnFactor = 0.2f;
    // The set-up of a bird an eagle lets go.
    static constexpr float kReleaseSpeed = 4.0f;
    static constexpr float kReleaseHealth = 100.0f;
    static constexpr float kReleaseMinOffset = -15.0f;
    static constexpr float kReleaseMaxOffset = 15.0f;

    engine::GameObject* parent = nullptr;
    engine::Animator* animator = nullptr;
    float MinDistansOffset = 0.0f;
    float MaxDistansOffset = 0.0f;
    float speed = 0.0f;
    float health = 0.0f;
    engine::Transform* thisTransform = nullptr;
    engine::Vector3 CurrentTarget{0.0f, 0.0f, 0.0f};
    bool Wanted = false;

    void OnEnable() override { CacheTransform(); }

    // The first frame after the first activation: a fresh pool member, set up while its offsets
    // were still 0, leaves the world origin for a point of its new box.
    void Start() override {
        CacheTransform();
        thisTransform->SetPosition(ReturnNewTarget());
    }

    void OnCloned(const engine::CloneMap& map) override {
        animator = map.MapAs(animator);
        parent = map.Map(parent);
        thisTransform = nullptr;
    }

    void OnTriggerEnter(engine::Collider& other) override {
        if (state() == State::fly && bird_hits::IsStoneOrExplosion(other)) Die();
    }

    // A random point of the target box, in world space.
    engine::Vector3 ReturnNewTarget() {
        const float x = engine::Random::Range(MinDistansOffset, MaxDistansOffset);
        const float y = Self::kHalfHeightTargets
                            ? engine::Random::Range(MinDistansOffset / 2.0f, MaxDistansOffset / 2.0f)
                            : engine::Random::Range(MinDistansOffset, MaxDistansOffset);
        const float z = engine::Random::Range(MinDistansOffset, MaxDistansOffset);
        return {x, y, z};
    }

    void SetInfo(float Myspeed, float Myhealth, float minOffset, float maxOffset) {
        CacheTransform();
        parent = thisTransform->parent() ? &thisTransform->parent()->gameObject() : nullptr;
        // Placed inside the previous box: the new offsets are stored only after this draw.
        thisTransform->SetPosition(ReturnNewTarget());
        state() = State::fly;
        Wanted = false;
        MinDistansOffset = minOffset;
        MaxDistansOffset = maxOffset;
        speed = Myspeed;
        health = Myhealth;
        // A bird set up again while still flying (let go by an eagle that only chased it) keeps
        // a single flight: the old one ends here.
        this->StopAllCoroutines();
        this->gameObject().SetActive(true);
        this->StartCoroutine(StartFly());
    }

    // Flies to one target after another while the bird is flying.
    engine::Routine StartFly() {
        for (;;) {
            CurrentTarget = ReturnNewTarget();
            float distance = 1000.0f;
            do {
                if (state() != State::fly) co_return;
                const float dt = engine::Time::deltaTime();
                const engine::Vector3 here = thisTransform->position();
                const engine::Quaternion look = engine::rot::LookRotation(CurrentTarget - here, engine::vec::up);
                thisTransform->SetRotation(engine::rot::Slerp(thisTransform->rotation(), look, speed * kTurnFactor * dt));
                distance = engine::vec::Distance(here, CurrentTarget);
                thisTransform->SetPosition(here + thisTransform->forward() * (speed * dt));
                co_await engine::NextFrame{};
            } while (distance > kArrivalDistance);
            if (state() != State::fly) co_return;
        }
    }

    // Caught: carried under the eagle until it lets go or drops the bird into its pool.
    void CatchedByEagle(engine::Transform& eagle) {
        state() = State::catched;
        this->StopAllCoroutines();
        if (animator) animator->SetBool("catch", true);
        if (Self::kLogsCaptor) engine::Debug::Log(eagle.gameObject().name());
        CacheTransform();
        thisTransform->SetParent(&eagle, true);
    }

    // Let go: back into its pool (as the last member) and flying in the smaller box.
    void SaveCatchedPigeon() {
        CacheTransform();
        if (parent) thisTransform->SetParent(&parent->transform(), true);
        if (animator) animator->SetBool("catch", false);
        SetInfo(kReleaseSpeed, kReleaseHealth, kReleaseMinOffset, kReleaseMaxOffset);
    }

    // Back into its pool, inactive; the state stays as it was until the next set-up.
    void ResetParent() {
        CacheTransform();
        if (parent) thisTransform->SetParent(&parent->transform(), true);
        this->gameObject().SetActive(false);
    }

    // Killed, whatever the bird was doing.
    void Die() override {
        bird_hits::ReportKill(Self::kKill);
        state() = State::dead;
        CacheTransform();
        bird_hits::Feathers(thisTransform->position());
        this->gameObject().SetActive(false);
    }

private:
    State& state() { return static_cast<Self*>(this)->FlightState(); }

    void CacheTransform() {
        if (!thisTransform) thisTransform = &this->transform();
    }
};

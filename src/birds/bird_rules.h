// BirdRules: what the birds' pool builder and spawner need of one kind beyond its row in the bird
// table. Each kind's rules file defines its kind's rules (`kPigeonRules` in pigeon.cpp, ...);
// `kBirdRulesByRow` beside the table lists them by row, so the builder and the spawner walk the
// table and never name a kind. The helpers below are the shapes the kinds of today share.
#pragma once

#include <memory>

#include "birds/birds_manager.h"
#include "kinds/bird_table.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

// The animation controllers the pools share, one of each.
struct BirdAnimations {
    std::shared_ptr<const engine::AnimatorController> bird;
    std::shared_ptr<const engine::AnimatorController> eagle;
};

struct BirdRules {
    EntityType kind;         // the row these rules are for
    const char* poolName;    // the pool's parent object: "AllPigeonParents"
    const char* memberName;  // its members, numbered from 0: "Pigeon 0", "Pigeon 1", ...
    // Hands a free member of a flock kind's pool its flock numbers as it is released; a kind
    // with its own routine (the eagle) has none.
    void (*setUp)(engine::GameObject& member, const BirdsManager::FlockSpawn& numbers);
    // Adds the kind's component (and its animator) to a fresh pool member.
    void (*addTo)(engine::GameObject& member, const BirdAnimations& animations);
    // The spawner's routine for one entry of the level's targets.
    engine::Routine (*release)(BirdsManager& spawner);
};

// The rules of a row of the bird table.
inline const BirdRules& RulesOf(const BirdKind& bird) { return *kBirdRulesByRow[RowOf(bird)]; }

// A flock bird (FlockBird's SetInfo): speed, health and its target box.
template <class Bird>
void SetUpFlockBird(engine::GameObject& member, const BirdsManager::FlockSpawn& numbers) {
    if (Bird* bird = member.GetComponent<Bird>()) {
        bird->SetInfo(numbers.speed, numbers.health, numbers.minOffset, numbers.maxOffset);
    }
}

// A bird whose animator it drives itself, with the given controller.
template <class Bird>
void AddAnimatedBird(engine::GameObject& member, const std::shared_ptr<const engine::AnimatorController>& controller) {
    Bird& bird = member.AddComponent<Bird>();
    auto& animator = member.AddComponent<engine::Animator>();
    animator.SetController(controller);
    bird.animator = &animator;
}

template <class Bird>
void AddFlockBird(engine::GameObject& member, const BirdAnimations& animations) {
    AddAnimatedBird<Bird>(member, animations.bird);
}

// The shared flock routine for the kind of that entity type.
template <EntityType Kind>
engine::Routine ReleaseFlock(BirdsManager& spawner) {
    return spawner.MackAFlock(RowOf(*BirdOf(Kind)));
}

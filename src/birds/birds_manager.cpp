// BirdsManager: the spawn routines and the pool searches.
#include "birds/birds_manager.h"

#include "birds/bird_rules.h"
#include "birds/crow.h"
#include "birds/eagle.h"
#include "birds/pigeon.h"
#include "birds/pool.h"
#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

// Start turns the current level's bird list into coroutines, and these take free members from the
// pools and set them flying. The flock routines find their pool by table row, while the eagle
// routine and the prey searches use the named pool fields. SetPool writes both, so the pools
// should be handed over through it before the routines first wake. Eagles and flocks meet in the
// Wanted flag, which a prey search sets and the bird's next SetInfo clears.
BirdsManager* BirdsManager::Instance = nullptr;

namespace {

// The first member that is active, flying and not yet anybody's prey; it is marked as prey.
template <class Bird, class State>
engine::GameObject* TakePrey(const engine::GameObject* parent, State Bird::*state) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->transform().children()) {
        engine::GameObject& member = child->gameObject();
        if (!member.activeSelf()) continue;
        Bird* bird = member.GetComponent<Bird>();
        if (!bird || bird->*state != State::fly || bird->Wanted) continue;
        // Claimed when chosen, not when caught, so a second eagle released during the chase passes
        // this bird over.
        bird->Wanted = true;
        return &member;
    }
    return nullptr;
}

}  // namespace

void BirdsManager::Awake() { Instance = this; }

void BirdsManager::OnDestroy() {
    // If another manager has taken over Instance in its Awake, destroying this one must leave that
    // pointer alone.
    if (Instance == this) Instance = nullptr;
}

void BirdsManager::Start() {
    const LevelStruct* level = SenceManager::Instance ? SenceManager::Instance->CurrentLevelStruct : nullptr;
    if (!level) {
        engine::Debug::LogWarning("No level chosen: no birds in this scene");
        return;
    }
    // A kind listed twice gets two routines working on the same pool.
    for (const BirdClass& entry : level->thisLevel.targetBirds) {
        // A kind the game does not know starts nothing.
        if (const BirdKind* bird = BirdOf(entry.BirdType)) StartCoroutine(RulesOf(*bird).release(*this));
    }
}

void BirdsManager::SetPool(const BirdKind& bird, engine::GameObject* pool) {
    Pools[RowOf(bird)] = pool;
    switch (bird.kind) {
        case EntityType::pigeon: AllPigeonParents = pool; break;
        case EntityType::crow: AllCrowsParent = pool; break;
        case EntityType::seeGull: AllSeeGullParents = pool; break;
        case EntityType::eagle: AllEagleParents = pool; break;
        default: break;  // a kind added since has no field of its own
    }
}

engine::GameObject* BirdsManager::ReturnAnPigon() const { return pool::FirstFree(AllPigeonParents); }
engine::GameObject* BirdsManager::ReturnAnCrow() const { return pool::FirstFree(AllCrowsParent); }
engine::GameObject* BirdsManager::ReturnASeeGull() const { return pool::FirstFree(AllSeeGullParents); }
engine::GameObject* BirdsManager::ReturnAnEagle() const { return pool::FirstFree(AllEagleParents); }

engine::GameObject* BirdsManager::ReturnARandomActivePigeon() const {
    return TakePrey(AllPigeonParents, &Pigeon::pigState);
}

engine::GameObject* BirdsManager::ReturnARandomActiveCrow() const { return TakePrey(AllCrowsParent, &Crow::crowState); }

int BirdsManager::NumberOfActiveChileds(const engine::GameObject* parent) { return pool::CountBusy(parent); }

// BirdOf's result is dereferenced unchecked here and in the next two routines, so the bird table
// must keep rows for these kinds.
engine::Routine BirdsManager::MackAPigeon() { return MackAFlock(RowOf(*BirdOf(EntityType::pigeon))); }
engine::Routine BirdsManager::MackCrows() { return MackAFlock(RowOf(*BirdOf(EntityType::crow))); }
engine::Routine BirdsManager::MackASeeGull() { return MackAFlock(RowOf(*BirdOf(EntityType::seeGull))); }

engine::Routine BirdsManager::MackAFlock(size_t row) {
    const BirdRules& rules = RulesOf(kBirdTable[row]);
    for (;;) {
        const FlockSpawn& numbers = Spawns[row];
        // A caught bird hangs under its eagle, outside the pool, so it does not count towards the
        // cap and a replacement can be released meanwhile.
        if (NumberOfActiveChileds(Pools[row]) < numbers.cap) {
            // With no free member, as when the pool is smaller than the cap, nothing is set up and
            // the next pass tries again.
            if (engine::GameObject* member = pool::FirstFree(Pools[row])) rules.setUp(*member, numbers);
            co_await engine::WaitForSeconds(numbers.spawnWait);
        } else {
            // Both branches must wait, or this endless loop would never hand control back.
            co_await engine::WaitForSeconds(numbers.fullWait);
        }
    }
}

engine::Routine BirdsManager::MakeAnEagle() {
    for (;;) {
        // The wait comes first, so no eagle appears at the very start of a level.
        co_await engine::WaitForSeconds(engine::Random::Range(EagleSpawning.minWait, EagleSpawning.maxWait));
        engine::GameObject* member = ReturnAnEagle();
        Eagle* eagle = member ? member->GetComponent<Eagle>() : nullptr;
        // The eagle is secured before any prey is sought: the searches below mark what they find,
        // and a bird marked without an eagle to hunt it would stay Wanted until its next set-up.
        if (!eagle) continue;
        if (engine::GameObject* pigeon = ReturnARandomActivePigeon()) {
            eagle->EagleSetInfo(EagleSpawning.pigeonHuntSpeed, &pigeon->transform());
        } else if (engine::GameObject* crow = ReturnARandomActiveCrow()) {
            eagle->EagleSetInfo(EagleSpawning.crowHuntSpeed, &crow->transform());
        } else {
            // Without prey, EagleSetInfo makes the eagle fly to its own marker instead.
            eagle->EagleSetInfo(EagleSpawning.crowHuntSpeed, nullptr);
        }
    }
}

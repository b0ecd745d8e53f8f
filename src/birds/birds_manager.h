// BirdsManager: releases the level's birds from their pools. One endless routine per bird kind
// the level lists, the one its rules name: the flock routines keep their kind's pool filled up to
// its cap, polling every half second; the eagle routine releases one eagle every five or six
// seconds and gives it its prey, pigeons before crows. Birds return to their pools by
// deactivating themselves. Pools and flock numbers are kept by the bird table's rows.
#pragma once

#include <array>
#include <cstddef>

#include "kinds/bird_table.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

class BirdsManager : public engine::Component {
public:
    // How one flock kind is released: the busy-member cap, the waits and the set-up values.
    struct FlockSpawn {
        int cap = 0;
        float spawnWait = 0.5f;  // after every attempt below the cap
        float fullWait = 3.0f;   // when the cap is reached
        float speed = 0.0f;
        float health = 100.0f;
        float minOffset = 0.0f;  // pigeons and crows only
        float maxOffset = 0.0f;
    };
    struct EagleSpawn {
        int minWait = 5;  // whole seconds, drawn from minWait to maxWait - 1
        int maxWait = 7;
        float pigeonHuntSpeed = 6.0f;
        float crowHuntSpeed = 8.0f;  // also with no prey
    };

    static BirdsManager* Instance;

    engine::GameObject* AllEagleParents = nullptr;
    engine::GameObject* AllPigeonParents = nullptr;
    engine::GameObject* AllSeeGullParents = nullptr;
    engine::GameObject* AllCrowsParent = nullptr;

    // Each kind's pool and flock numbers, by its row in the bird table; SetPool also fills the
    // named pool fields above.
    std::array<engine::GameObject*, kBirdKinds> Pools{};
    std::array<FlockSpawn, kBirdKinds> Spawns{};
    EagleSpawn EagleSpawning;

    void SetPool(const BirdKind& bird, engine::GameObject* pool);
    engine::GameObject* PoolOf(const BirdKind& bird) const { return Pools[RowOf(bird)]; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first free member of each pool, or nullptr.
    engine::GameObject* ReturnAnPigon() const;
    engine::GameObject* ReturnAnCrow() const;
    engine::GameObject* ReturnASeeGull() const;
    engine::GameObject* ReturnAnEagle() const;
    // The first active pigeon (crow) that flies and is nobody's prey yet; it becomes Wanted.
    engine::GameObject* ReturnARandomActivePigeon() const;
    engine::GameObject* ReturnARandomActiveCrow() const;
    // Direct children of the parent whose own active flag is on.
    static int NumberOfActiveChileds(const engine::GameObject* parent);

    engine::Routine MackAPigeon();
    engine::Routine MackCrows();
    engine::Routine MackASeeGull();
    engine::Routine MakeAnEagle();
    // The routine every flock kind shares, for the kind of that row of the bird table.
    engine::Routine MackAFlock(size_t row);
};

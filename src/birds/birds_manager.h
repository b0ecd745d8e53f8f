// BirdsManager: releases the level's birds from their pools. One endless routine per bird kind
// the level lists: the flock routines keep their kind's pool filled up to its cap, polling every
// half second; the eagle routine releases one eagle every five or six seconds and gives it its
// prey, pigeons before crows. Birds return to their pools by deactivating themselves.
#pragma once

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

    FlockSpawn PigeonSpawn{10, 0.5f, 3.0f, 3.0f, 100.0f, -25.0f, 25.0f};
    FlockSpawn CrowSpawn{8, 0.5f, 2.5f, 4.0f, 100.0f, -30.0f, 30.0f};
    FlockSpawn SeeGullSpawn{5, 0.5f, 2.5f, 4.0f, 100.0f, 0.0f, 0.0f};
    EagleSpawn EagleSpawning;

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
};

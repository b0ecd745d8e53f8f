// GameState: runs one level of the level scene from its countdown to its result.
#pragma once

#include <array>

#include "kinds/bird_table.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine {
class GameObject;
}
class LevelStruct;

class GameState : public engine::Component {
public:
    static GameState* Instance;
    // The level has ended, won or lost: raised before the upload of a win and the pause; the
    // in-game display opens the result panel.
    inline static engine::StaticEvent<bool> OnLevelFinished;

    // The display's entry of each kind, in the bird table's order; shown when the level asks
    // for that kind.
    std::array<engine::GameObject*, kBirdKinds> targetEntries{};
    // The level's target of each kind, in the bird table's order, as read at the level's start.
    std::array<int, kBirdKinds> targetCounts{};
    int TargetCount(const BirdKind& bird) const { return targetCounts[RowOf(bird)]; }

    LevelStruct* CurrentLevel = nullptr;
    bool reachTargetTme = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A bird of this kind was brought down.
    void EntityKilled(EntityType type);

    static constexpr int kNotStarted = -2;
    // -1 while the level runs, 0 once lost, 1 once won; kNotStarted when the level could not
    // start (its counters could not be stored) and the game went back to the menu.
    int result() const { return result_; }

private:
    // A kill announced by a bird; the running level's controller counts it.
    void Killed(EntityType type);
    void InitLevel();
    engine::Routine CountDown();
    void FinishGame();

    int result_ = -1;
    // The countdown's own copy of the time left, used while the store refuses to keep it.
    int secondsLeft_ = 0;
    bool clockStored_ = true;
};

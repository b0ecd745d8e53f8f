// GameState: runs one level of the level scene from its countdown to its result.
#pragma once

#include "kinds/entity_type.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}
class LevelStruct;

class GameState : public engine::Component {
public:
    static GameState* Instance;

    engine::GameObject* PigeonTarget = nullptr;
    engine::GameObject* CrowTarget = nullptr;
    engine::GameObject* SeagullTarget = nullptr;
    engine::GameObject* EagleTarget = nullptr;

    int PegionTargetCount = 0;
    int CrowTargetCount = 0;
    int SeeGullTargetCount = 0;
    int EaglesTargetCount = 0;

    LevelStruct* CurrentLevel = nullptr;
    bool reachTargetTme = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A bird of this kind was brought down.
    void EntityKilled(EntityType type);

    // -1 while the level runs, 0 once lost, 1 once won.
    int result() const { return result_; }

private:
    // A kill announced by a bird; the running level's controller counts it.
    void Killed(EntityType type);
    void InitLevel();
    engine::Routine CountDown();
    void FinishGame();

    int result_ = -1;
};

// AwardMacker: releases the level's award boxes, in the order the level lists them, spaced
// evenly over the level's time. Each box is a copy of its kind's template, placed at a random
// point around the maker and kept as the maker's child. The copies are made when the level
// starts and wait, switched off, beside their templates, so a release makes nothing new.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {
class GameObject;
}
class LevelStruct;

class AwardMacker : public engine::Component {
public:
    // The box template of each AwardBoxType, by its value: time, explosion, score.
    std::vector<engine::GameObject*> AllAwards;
    float TimeToAward = 0.0f;
    LevelStruct* CurrentLevelStruct = nullptr;
    float LevelTime = 0.0f;
    float AwardDelayTime = 0.0f;
    int AwardCount = 0;

    void Start() override;
    void Update() override;

    // Makes the level's next box, if any is left.
    void MackAwardInCurrentStruct();

    // The boxes made so far, oldest first.
    const std::vector<engine::GameObject*>& madeBoxes() const { return made_; }

private:
    // A copy of the template, placed and switched on as a copy made now would be.
    engine::GameObject& Release(size_t kind, const engine::Vector3& at);

    std::vector<engine::GameObject*> made_;
    // The copies waiting for their release, by the level's list; null where none could wait.
    std::vector<engine::GameObject*> waiting_;
};

// SenceManager: picks the level to play from the stored selection, and handles the result
// panel's three buttons.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/component.h"

class LevelStruct;

class SenceManager : public engine::Component {
public:
    static SenceManager* Instance;

    // The fifteen levels of each group, by level number.
    std::array<LevelStruct*, 15> Group_0{};
    std::array<LevelStruct*, 15> Group_1{};
    std::array<LevelStruct*, 15> Group_2{};
    std::array<LevelStruct*, 15> Group_3{};

    // The level being played; null when the stored selection names no level.
    LevelStruct* CurrentLevelStruct = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Chooses the current level. The group is read from the stored GroupNo, not from `group`.
    void LoadLevelInfo(std::string_view group, std::string_view level);

    void LoadNextSceneButton();
    void PlayAgainButton();
    void ReturnToMainMenuButton();
    // Leaves the level for the menu without a result (nothing to play, or it cannot start).
    void ReturnToMenu();
};

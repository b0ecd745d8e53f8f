// PanelLevelInfo: the mission panel at the start of a level play. Shown by the in-game display,
// it pauses the level a moment later, shows the level's number, time limit and bird targets
// with the weapon shop buttons, and lets the play begin when the player presses start.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kinds/bird_table.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
class Text;
}
class GunsBtnInMenu;
class LevelStruct;

class PanelLevelInfo : public engine::Component {
public:
    // How long the panel is shown before the level pauses, in game time.
    static constexpr double kPauseDelay = 0.1;

    engine::Text* time = nullptr;
    engine::Text* LevelNumber = nullptr;
    // One entry per bird kind, by Birds value: child 0 holds the count text, child 2 the mark
    // shown when the kind is no target.
    std::array<engine::GameObject*, kBirdKinds> AllBirdTarget{};
    std::vector<GunsBtnInMenu*> AllGunsButton;

    void OnEnable() override;

    void SetUIInfo(const LevelStruct* levelStruct);
    void UpdateGunsState();
    // Bound to the start button.
    void StartGame();
    engine::Routine ShowByDelay();

    // "1 : 30" for 90 seconds: whole minutes, then the remaining seconds rounded on their own.
    static std::string FormatTimeLimit(float seconds);
};

// FinishPanel: the result panel of a level play: won or lost, the level and total scores, and
// one row per target kind.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace engine {
class GameObject;
class Text;
}

class FinishPanel : public engine::Component {
public:
    static constexpr const char* kWonText = "Congratulation, You Won :)";
    static constexpr const char* kLostText = "Sorry, You Lost :(";
    static constexpr int kWonSound = 16;
    static constexpr int kLostSound = 15;

    engine::Text* TotalPlayerScoreText = nullptr;
    engine::Text* LevelScoreText = nullptr;
    engine::Text* GameResultTXT = nullptr;
    // One row per kind of the bird table, in its order. Child 0 carries the count text; children
    // 1 and 2 are the shown and hidden decorations of a kind with a target.
    std::vector<engine::GameObject*> AllTargetBirds;
    engine::GameObject* MainMusic = nullptr;
    engine::GameObject* nextButton = nullptr;
    engine::GameObject* AgainButton = nullptr;

    // Fills and opens the panel.
    void SetInfo(bool win);

    void OnDisable() override;
};

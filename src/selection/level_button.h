// levelButton: one of the fifteen buttons of the level panel. Its value in the level progress
// document decides how it looks and whether a click starts the level: -1 locked, 0 the open
// level, a positive value the score of a level already won.
#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace engine {
class GameObject;
class Text;
}

enum class ButtonState { none = 0, lockButton = 1, openButton = 2, currentButton = 3 };

class levelButton : public engine::Component {
public:
    engine::GameObject* LockLayer = nullptr;  // over a button that cannot be played
    engine::GameObject* lockImage = nullptr;  // padlock of a locked level
    engine::GameObject* ScoreShow = nullptr;  // decoration of a won level
    engine::Text* ScoreText = nullptr;        // the level's number, or a won level's score
    engine::Text* levelNumber = nullptr;      // the label whose colour marks the state
    engine::Color GoldColor{1.0f, 0.84f, 0.29f, 1.0f};
    ButtonState buttonState = ButtonState::none;
    int buttonIndex = 0;

    void SetInfo(int score, int Buttonindex);
    // Bound to the button's click; the argument is not used, the stored index is.
    void ThisLevelClicked(int levelINdex);
};

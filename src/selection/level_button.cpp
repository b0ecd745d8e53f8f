// levelButton: showing a level's value and starting the open level.
#include "selection/level_button.h"

#include <string>

#include "selection/level_select_panel.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// The index is stored before the early return, so even a button that keeps its look passes the
// right level on a click. Labels count from one: index 0 shows "1".
void levelButton::SetInfo(int score, int Buttonindex) {
    buttonIndex = Buttonindex;
    // Values below -1 mean nothing: the button keeps what it shows.
    if (score < -1) return;
    const std::string number = std::to_string(Buttonindex + 1);
    if (score == -1) {
        buttonState = ButtonState::lockButton;
        Show(LockLayer, true);
        Show(lockImage, true);
        Show(ScoreShow, false);
        if (ScoreText) ScoreText->text = number;
        if (levelNumber) levelNumber->color = GoldColor;
    } else if (score == 0) {
        buttonState = ButtonState::openButton;
        Show(LockLayer, false);
        Show(ScoreShow, false);
        if (ScoreText) ScoreText->text = number;
        if (levelNumber) levelNumber->color = engine::Color::White();
    } else {
        // A won level is not played again from here.
        buttonState = ButtonState::lockButton;
        Show(LockLayer, true);
        Show(lockImage, false);
        Show(ScoreShow, true);
        if (ScoreText) {
            ScoreText->text = std::to_string(score);
            // The other states leave the text object's visibility alone, so a won level switches
            // it on explicitly for its score.
            ScoreText->gameObject().SetActive(true);
        }
        if (levelNumber) levelNumber->color = GoldColor;
    }
}

// Only a button that SetInfo put in the open state reacts, so locked and won levels both stop at
// the first line. The panel is looked up among the parents, and without one the click does
// nothing. LoadThisLevel then checks the stored state again.
void levelButton::ThisLevelClicked(int /*levelINdex*/) {
    if (buttonState != ButtonState::openButton) return;
    if (LevelSelectPanel* panel = gameObject().GetComponentInParent<LevelSelectPanel>()) {
        panel->LoadThisLevel(buttonIndex);
    }
}

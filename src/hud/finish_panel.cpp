// FinishPanel: filling the result panel from the store.
#include "hud/finish_panel.h"

#include <cstdint>
#include <optional>
#include <string>

#include "kinds/bird_table.h"
#include "menus/audio_player.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "platform/ui/text.h"
#include "server/level_scores.h"
#include "state/local_db.h"

namespace {

// Fields left null are skipped, so a scene without music or a button can still show its result.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void Show(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Passes on a null from GetChild; SetActive above accepts it, and SetInfo tests the label before
// searching it for text.
engine::GameObject* Child(engine::GameObject& row, int index) {
    engine::Transform* child = row.transform().GetChild(index);
    return child ? &child->gameObject() : nullptr;
}

// Both values stay as stored text, because the label prints them unchanged; only the target is
// parsed, to decide whether the row shows.
struct KindResult {
    std::string target;
    std::string killed;
};

// Target and kills of row i, in the bird table's order; any further row has no target.
KindResult ResultOfRow(size_t row) {
    // Guards the table index: with four kinds, a fifth row (index 4) gets "0" and SetInfo hides
    // it.
    if (row >= kBirdTable.size()) return {"0", "0"};
    return {kBirdTable[row].Target(), kBirdTable[row].Killed()};
}

}  // namespace

// Fills every field first and activates the panel last, so it opens complete. Each call sets every
// non-null row on or off again, so nothing lingers from an earlier result.
void FinishPanel::SetInfo(bool win) {
    SetActive(MainMusic, false);
    if (win) {
        if (LevelScoreText) LevelScoreText->gameObject().SetActive(true);
        Show(LevelScoreText, LocalDB::CurrentLevelScore());
        Show(GameResultTXT, kWonText);
        SetActive(nextButton, true);
        // Next and Again are laid out at the same spot, so each branch must show one and hide the
        // other.
        SetActive(AgainButton, false);
        engine::Debug::Log("You win");
    } else {
        SetActive(nextButton, false);
        SetActive(AgainButton, true);
        // Kills of a lost level earn nothing.
        Show(LevelScoreText, "0");
        Show(GameResultTXT, kLostText);
        engine::Debug::Log("You Loss");
    }
    Show(TotalPlayerScoreText, LocalDB::PlayerScore());

    for (size_t i = 0; i < AllTargetBirds.size(); ++i) {
        engine::GameObject* row = AllTargetBirds[i];
        if (!row) continue;
        const KindResult result = ResultOfRow(i);
        // A target of 0 (or none stored) means the level does not ask for the kind.
        const std::optional<std::int32_t> target = engine::ParseInt(result.target);
        if (!target || *target == 0) {
            row->SetActive(false);
            continue;
        }
        row->SetActive(true);
        engine::GameObject* label = Child(*row, 0);
        SetActive(label, true);
        SetActive(Child(*row, 1), true);
        SetActive(Child(*row, 2), false);
        if (label) {
            if (engine::Text* text = label->GetComponentInChildren<engine::Text>(true)) {
                // With 3 killed of 5 the label reads "3 / 5".
                text->text = result.killed + " / " + result.target;
            }
        }
    }

    if (LevelScores::Instance) LevelScores::Instance->CallSetScore(false);
    gameObject().SetActive(true);
    if (AudioPlayer::Instance) AudioPlayer::Instance->PlayThisSound(win ? kWonSound : kLostSound);
}

// Cuts off a won or lost sound still playing when the panel closes.
void FinishPanel::OnDisable() {
    if (AudioPlayer::Instance) AudioPlayer::Instance->StopSoundEffect();
}

// PanelLevelInfo: pausing the level behind the mission panel and filling it.
#include "hud/panel_level_info.h"

#include <cfenv>
#include <cmath>

#include "level/level_struct.h"
#include "level/sence_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/int_parse.h"
#include "platform/ui/text.h"
#include "state/local_db.h"
#include "weapons/guns_btn_in_menu.h"

namespace {

// Freezes the level shortly after the mission panel becomes active, fills the panel in, and sets
// time going again on start. OnEnable starts ShowByDelay, which waits, stops the time scale and
// hands the current level to SetUIInfo; StartGame restores the scale and hides the panel. The
// helpers find an entry's parts by child position, so the order of an entry's children matters.
engine::GameObject* Child(engine::GameObject& entry, int index) {
    engine::Transform* child = entry.transform().GetChild(index);
    return child ? &child->gameObject() : nullptr;
}

engine::Text* CountText(engine::GameObject& entry) {
    engine::GameObject* holder = Child(entry, 0);
    return holder ? holder->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

void PanelLevelInfo::OnEnable() { StartCoroutine(ShowByDelay()); }

engine::Routine PanelLevelInfo::ShowByDelay() {
    // The wait has to come before the scale drops to 0, because it counts game time, which then
    // stands still.
    co_await engine::WaitForSeconds(kPauseDelay);
    engine::Time::SetTimeScale(0.0f);
    SetUIInfo(SenceManager::Instance ? SenceManager::Instance->CurrentLevelStruct : nullptr);
}

std::string PanelLevelInfo::FormatTimeLimit(float seconds) {
    // 125.5 seconds give 2 whole minutes and 5.5 left over, which rounds to 6 and reads "2 : 6",
    // without zero padding.
    const float minutes = std::floor(seconds / 60.0f);
    // Halves go to the even neighbour: 30.5 seconds read 0 : 30.
    const int previous = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back for other code.
    std::fesetround(FE_TONEAREST);
    const float rest = std::nearbyint(seconds - minutes * 60.0f);
    std::fesetround(previous);
    return std::to_string(static_cast<long>(minutes)) + " : " + std::to_string(static_cast<long>(rest));
}

void PanelLevelInfo::SetUIInfo(const LevelStruct* levelStruct) {
    if (!levelStruct) {
        engine::Debug::LogError("PanelLevelInfo: no level to show");
        return;
    }
    const LevelDefinder& level = levelStruct->thisLevel;
    if (time) time->text = FormatTimeLimit(level.time);
    if (LevelNumber) {
        // The stored number counts from 0, so "4" reads "Mission 5/15:"; text that does not parse
        // is shown as stored.
        const std::optional<std::int32_t> number = engine::ParseInt(LocalDB::LevelNo());
        LevelNumber->text = "Mission " + (number ? std::to_string(*number + 1) : LocalDB::LevelNo()) + "/15:";
    }
    for (size_t kind = 0; kind < AllBirdTarget.size(); ++kind) {
        engine::GameObject* entry = AllBirdTarget[kind];
        if (!entry) continue;
        const BirdClass* target = nullptr;
        for (const BirdClass& bird : level.targetBirds) {
            if (bird.BirdType == kBirdTable[kind].target) {
                target = &bird;
                break;
            }
        }
        engine::Text* count = CountText(*entry);
        engine::GameObject* mark = Child(*entry, 2);
        // A listed kind is shown even with a count of 0; only an unlisted one is hidden.
        if (target) {
            if (count) count->text = std::to_string(target->Count);
            if (mark) mark->SetActive(false);
            entry->SetActive(true);
        } else {
            if (count) count->text.clear();
            if (mark) mark->SetActive(true);
            entry->SetActive(false);
        }
    }
    UpdateGunsState();
}

void PanelLevelInfo::UpdateGunsState() {
    for (GunsBtnInMenu* button : AllGunsButton) {
        if (button) button->UpdateButtonState();
    }
}

void PanelLevelInfo::StartGame() {
    UpdateGunsState();
    engine::Time::SetTimeScale(1.0f);
    gameObject().SetActive(false);
}

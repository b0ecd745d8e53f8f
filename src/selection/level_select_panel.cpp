// LevelSelectPanel: filling the level buttons and starting a level.
#include "selection/level_select_panel.h"

#include <string>

#include "level/application_methods.h"
#include "server/config.h"
#include "selection/level_button.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/int_parse.h"
#include "platform/data/json.h"
#include "services/firebase_notification_controller.h"
#include "services/metrix_tracher.h"
#include "state/gun_types.h"
#include "state/local_db.h"
#include "state/stored_document.h"

namespace {

// The group whose levels bring the crows in.
constexpr int kCrowGroup = 2;

}  // namespace

// Text that does not parse, a negative number and a number past the end all fall back to 0. With
// three groups "2" gives 2, while "3" gives 0 and a warning, which counts groups from one. The
// stored value itself is not corrected here.
int StoredGroupNumber(int groups) {
    const std::optional<std::int32_t> stored = engine::ParseInt(LocalDB::GroupNo());
    if (!stored || *stored < 0 || *stored >= groups) {
        engine::Debug::LogWarning("The stored group \"" + LocalDB::GroupNo() + "\" is no group; group 1 is shown");
        return 0;
    }
    return *stored;
}

// Hiding all pictures first means that an index out of range, or a null entry at that place,
// leaves none of them shown.
void ShowOnlyPicture(const std::vector<engine::GameObject*>& pictures, int index) {
    for (engine::GameObject* picture : pictures) {
        if (picture) picture->SetActive(false);
    }
    if (index >= 0 && index < static_cast<int>(pictures.size()) && pictures[static_cast<size_t>(index)]) {
        pictures[static_cast<size_t>(index)]->SetActive(true);
    }
}

void LevelSelectPanel::OnEnable() {
    ShowGroupLevelInfo(StoredGroupNumber(static_cast<int>(AllGroupImages.size())));
    Config::CheckCameraPermission();
}

void LevelSelectPanel::ShowGroupLevelInfo(int GroupNo) {
    ShowOnlyPicture(AllGroupImages, GroupNo);
    const std::optional<engine::Json> document =
        LoadStoredDocument(StoredDocument::levels, "LevelSelectPanel");
    // The group stays null when the document did not load, and the buttons then keep what they
    // show.
    const engine::Json* group = document ? engine::Element((*document)[std::string(Name(StrKey::AllGroups))], GroupNo) : nullptr;
    if (group && group->is_array()) {
        // A shorter group leaves the remaining buttons as they were; a longer one fills only
        // the buttons there are.
        for (size_t i = 0; i < group->size() && i < AllLevelButtons.size(); ++i) {
            if (AllLevelButtons[i]) AllLevelButtons[i]->SetInfo(engine::JsonAsInt((*group)[i]), static_cast<int>(i));
        }
    }
    // The crow events depend on the group number alone and are sent even if no level data could be
    // read.
    if (GroupNo == kCrowGroup) {
        if (MetrixTracher::Instance) MetrixTracher::Instance->CallCrowLevelSlugEvent();
        if (FirebaseNotificationController::Instance) FirebaseNotificationController::Instance->LogClickOnCrowLevel();
    }
}

// The group is read from storage again, not taken from the buttons, so it matches what
// GroupSelectPanel stored last.
void LevelSelectPanel::LoadThisLevel(int levelIndex) {
    const int group = StoredGroupNumber(static_cast<int>(AllGroupImages.size()));
    // Only state 0, the open level, goes on; -1 for locked and a positive score for won both
    // return before anything is stored.
    if (LocalDB::ReturnLevelState(group, levelIndex) != 0) return;
    // The level number is stored before the scene load is requested, so it is already in place
    // when "Main" is built.
    LocalDB::LevelNo(std::to_string(levelIndex));
    if (ApplicationMethods::Instance) {
        ApplicationMethods::Instance->LoadThisLevel("Main");
    } else {
        engine::Debug::LogError("LevelSelectPanel: nothing loads scenes; the level cannot start");
        return;
    }
    // This is reached only after the load was requested; the error branch returns first and leaves
    // the mark unset.
    LocalDB::GamePlayLoaded(1);
}

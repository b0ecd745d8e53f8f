// GroupSelectPanel: browsing the groups.
#include "selection/group_select_panel.h"

#include <algorithm>

#include "server/config.h"
#include "selection/level_select_panel.h"
#include "platform/core/game_object.h"
#include "services/firebase_notification_controller.h"
#include "services/metrix_tracher.h"
#include "state/local_db.h"
#include "weapons/guns_btn_in_menu.h"

// The panel resumes at the stored group, which StoredGroupNumber holds within the number of
// pictures. The listener added here is taken off again in OnDisable, so hiding and showing the
// panel does not pile up registrations.
void GroupSelectPanel::OnEnable() {
    CurrentGroup = StoredGroupNumber(static_cast<int>(AllGroupImages.size()));
    ShowThisGroupInfo(CurrentGroup);
    LocalDB::OnUIChanged.Add(this, &GroupSelectPanel::OnUIChange);
    if (MetrixTracher::Instance) MetrixTracher::Instance->CallClickPlayButtonSlugEvent();
    if (FirebaseNotificationController::Instance) FirebaseNotificationController::Instance->LogClickOnPlayButtonEvent();
    Config::CheckCameraPermission();
}

void GroupSelectPanel::OnDisable() { LocalDB::OnUIChanged.Remove(this, &GroupSelectPanel::OnUIChange); }

void GroupSelectPanel::ShowNextGroup() {
    // The index stops at the last picture: with three groups, going on from 2 gives min(3, 2) = 2,
    // and the same group is shown again.
    CurrentGroup = std::min(CurrentGroup + 1, static_cast<int>(AllGroupImages.size()) - 1);
    ShowThisGroupInfo(CurrentGroup);
}

void GroupSelectPanel::ShowPreviosGroup() {
    CurrentGroup = std::max(CurrentGroup - 1, 0);
    ShowThisGroupInfo(CurrentGroup);
}

// CurrentGroup is not changed here, so the callers set it first. The shop buttons are refreshed
// last, when the new group number is already stored.
void GroupSelectPanel::ShowThisGroupInfo(int GroupNo) {
    // Stored even for a closed group: the shop's offers follow the group shown.
    LocalDB::GroupNo(std::to_string(GroupNo));
    ShowOnlyPicture(AllGroupImages, GroupNo);
    const bool open = LocalDB::IsGroupOpen(GroupNo);
    if (LockLayer) LockLayer->SetActive(!open);
    if (selectButton) selectButton->SetActive(open);
    UpdateGunsState();
}

void GroupSelectPanel::UpdateGunsState() {
    for (GunsBtnInMenu* button : AllGunsButton) {
        if (button) button->UpdateButtonState();
    }
}

// Other kinds of change are ignored; the weapon buttons are the one part redrawn on a notice.
void GroupSelectPanel::OnUIChange(UIType type, const std::string& /*value*/) {
    if (type == UIType::GunBtn) UpdateGunsState();
}

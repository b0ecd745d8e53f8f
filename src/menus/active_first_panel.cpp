// The menu's first panel.
#include "menus/active_first_panel.h"

#include "menus/panel_navigator.h"
#include "menus/update_panel.h"
#include "platform/core/log.h"
#include "state/local_db.h"

// Decides the opening panel from stored flags, with sign-in checked first: a player not signed in
// gets the guest panel even after a level play. GamePlayLoaded is reset once used, so the level
// panel opens once per play. Without a navigator nothing is shown.
void ActiveFirstPanel::Awake() {
    panelNavigator* navigator = panelNavigator::Instance;
    if (!navigator) {
        engine::Debug::LogError("ActiveFirstPanel: no panel navigator in the scene");
        return;
    }
    if (LocalDB::IsLogin() == "0") {
        engine::Debug::Log("IsLogin = 0 Login panel active");
        if (LocalDB::AvailableUpdate() == 1 && UpdatePanel::Instance) UpdatePanel::Instance->ShowUpdate();
        navigator->ShowThisPanel(PanelsType::Guest);
    } else if (LocalDB::GamePlayLoaded() != 1) {
        // The menu opens on the page the scene has active.
    } else {
        navigator->ShowThisPanel(PanelsType::LevelSelectPanel);
        LocalDB::GamePlayLoaded(0);
    }
}

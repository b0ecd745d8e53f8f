// The panel navigator's operations and the back key.
#include "menus/panel_navigator.h"

#include "menus/back_key_ranks.h"
#include "menus/error_panel.h"
#include "menus/main_loading.h"
#include "menus/update_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/device/link_opener.h"
#include "platform/input/input_owner.h"
#include "platform/input/keyboard.h"
#include "state/local_db.h"

// Shows and hides the registered panels by kind or by object, and turns the Escape key into
// closing an overlay, returning to a previous page or opening the exit panel. What is on screen is
// read from the game objects, while LastActivePanel and LastOverlayAcivePanel remember which page
// and overlay Back() should act on. Each operation changes the object first and the record second,
// because the record is rebuilt by searching for what is still shown. Instance is set in Awake and
// given up in OnDestroy.
panelNavigator* panelNavigator::Instance = nullptr;

namespace {

constexpr const char* kMenuScene = "Menu new";
constexpr const char* kMissingPanel = "Panel ID Object not Set in Panel ID Array!";

void Hide(PanelID& panel) { panel.gameObject().SetActive(false); }
void Reveal(PanelID& panel) { panel.gameObject().SetActive(true); }

}  // namespace

void panelNavigator::Awake() {
    Instance = this;
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) {
        // Last in rank: the key is the navigator's whenever no part above takes it.
        input->AddBackKeyClaim(this, back_key_rank::kPanels, [] { return true; });
        // Asks for activeInHierarchy, so a panel switched on under a hidden parent does not hold
        // the pointer. The searches below use activeSelf, the panel's own switch.
        input->AddPointerHolder(this, [this] {
            for (const PanelID* panel : allPanels) {
                if (panel && panel->gameObject().activeInHierarchy()) return true;
            }
            return false;
        });
    }
}

void panelNavigator::OnDestroy() {
    // The claims registered in Awake capture this object, so they must be removed before it is
    // gone.
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) input->Remove(this);
    // Another navigator may have set Instance in its own Awake before this one is destroyed; its
    // registration must stay.
    if (Instance == this) Instance = nullptr;
}

void panelNavigator::Start() {
    // A time scale changed earlier, such as by a pause, must not carry over into this scene.
    engine::Time::SetTimeScale(1.0f);
    engine::Application::SetScreenNeverSleeps(true);
}

void panelNavigator::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene());
    // Without an input owner in the scene there is nobody to rank the parts, and the navigator
    // answers the press itself.
    if (input && !input->BackKeyGoesTo(this)) return;
    Back();
}

void panelNavigator::OnApplicationPause(bool /*paused*/) {
    // The argument is ignored, so this runs both on pausing and on resuming, as long as the menu
    // scene is active.
    if (engine::SceneManager::ActiveSceneName() == kMenuScene) LocalDB::GamePlayLoaded(0);
}

PanelID* panelNavigator::ReturnThisPanel(PanelsType kind) const {
    for (PanelID* panel : allPanels) {
        if (panel && panel->MyPanelType == kind) return panel;
    }
    return nullptr;
}

// Compares object addresses, so a panel that is not in the registry is not found even if its
// object carries a PanelID. A null object matches nothing.
PanelID* panelNavigator::RegisteredWithObject(const engine::GameObject* object) const {
    for (PanelID* panel : allPanels) {
        if (panel && &panel->gameObject() == object) return panel;
    }
    return nullptr;
}

PanelsType panelNavigator::ReturnActivePanel() const {
    for (const PanelID* panel : allPanels) {
        if (panel && panel->gameObject().activeSelf() && panel->panelStatType == PanelStateType::NotOverlay) {
            return panel->MyPanelType;
        }
    }
    return PanelsType::none;
}

// With two overlays shown, the one earlier in the registry is returned, whichever was opened last.
PanelsType panelNavigator::ReturnOverlayActivePanel() const {
    for (const PanelID* panel : allPanels) {
        if (panel && panel->gameObject().activeSelf() && panel->panelStatType == PanelStateType::Overlay) {
            return panel->MyPanelType;
        }
    }
    return PanelsType::none;
}

// Panels of type none or Freeze change neither record, and neither does a kind that is not
// registered.
void panelNavigator::ChangeLastPanelByActiving(PanelsType kind) {
    const PanelID* panel = ReturnThisPanel(kind);
    if (!panel) return;
    if (panel->panelStatType == PanelStateType::NotOverlay) {
        LastActivePanel = kind;
    } else if (panel->panelStatType == PanelStateType::Overlay) {
        LastOverlayAcivePanel = kind;
    }
}

// Call this after the panel is hidden: the search would otherwise find the closing panel and
// record it again. If no other panel of that type is shown, the record becomes none.
void panelNavigator::ChangeLastPanelByDeactiving(PanelsType kind) {
    const PanelID* panel = ReturnThisPanel(kind);
    if (!panel) return;
    if (panel->panelStatType == PanelStateType::NotOverlay) {
        LastActivePanel = ReturnActivePanel();
    } else if (panel->panelStatType == PanelStateType::Overlay) {
        LastOverlayAcivePanel = ReturnOverlayActivePanel();
    }
}

void panelNavigator::ShowThisPanel(PanelsType kind) {
    PanelID* target = ReturnThisPanel(kind);
    // Checked first, so that a missing panel never leaves the screen without a page.
    if (!target) {
        engine::Debug::LogError(std::string(kMissingPanel) + " (" + std::string(Name(kind)) + ")");
        return;
    }
    for (PanelID* panel : allPanels) {
        // Hides pages alone; overlays and the panels of type none or Freeze stay as they are.
        if (panel && panel->MyPanelType != kind && panel->panelStatType == PanelStateType::NotOverlay) Hide(*panel);
    }
    Reveal(*target);
    ChangeLastPanelByActiving(kind);
}

// The object serves to find the kind, so the panel shown is the first registered one of that kind.
void panelNavigator::ShowThisPanel(engine::GameObject* panel) {
    const PanelID* id = panel ? panel->GetComponent<PanelID>() : nullptr;
    if (!id) {
        engine::Debug::LogError(kMissingPanel);
        return;
    }
    ShowThisPanel(id->MyPanelType);
}

void panelNavigator::ToggleOverlay(PanelID& panel) {
    const PanelsType kind = panel.MyPanelType;
    if (panel.gameObject().activeSelf()) {
        Hide(panel);
        ChangeLastPanelByDeactiving(kind);
        engine::Debug::Log("LastPanelByDeactiving: " + std::string(Name(kind)));
    } else {
        Reveal(panel);
        ChangeLastPanelByActiving(kind);
        engine::Debug::Log("LastPanelByActiving: " + std::string(Name(kind)));
    }
}

void panelNavigator::ShowPanelOverlay(PanelsType kind) {
    PanelID* panel = ReturnThisPanel(kind);
    if (!panel) {
        engine::Debug::Log(kMissingPanel);
        return;
    }
    ToggleOverlay(*panel);
}

// Unlike the page version, this toggles the very panel on the given object and does not go through
// its kind.
void panelNavigator::ShowPanelOverlay(engine::GameObject* panel) {
    PanelID* registered = RegisteredWithObject(panel);
    if (!registered) {
        engine::Debug::Log(kMissingPanel);
        return;
    }
    ToggleOverlay(*registered);
}

// Closing a page does not open another one: with no other page shown, LastActivePanel falls to
// none.
void panelNavigator::JustCloseThisPanel(PanelsType kind) {
    PanelID* panel = ReturnThisPanel(kind);
    if (!panel) {
        engine::Debug::LogError(std::string(kMissingPanel) + " (" + std::string(Name(kind)) + ")");
        return;
    }
    Hide(*panel);
    ChangeLastPanelByDeactiving(kind);
}

void panelNavigator::JustCloseThisPanel(engine::GameObject* panel) {
    const PanelID* id = panel ? panel->GetComponent<PanelID>() : nullptr;
    if (!id) {
        engine::Debug::LogError(kMissingPanel);
        return;
    }
    JustCloseThisPanel(id->MyPanelType);
}

// Tries the layers from the top down, and the first that applies uses up the press, so one press
// never closes two things.
void panelNavigator::Back() {
    // During loading the press is dropped, not kept for later.
    if (MainLoading::Instance && MainLoading::Instance->IsLoadingActive()) return;
    if (ErrorPanel::Instance && ErrorPanel::Instance->IsErrorPanelActive()) {
        ErrorPanel::Instance->CloseErrorPanel();
        return;
    }
    if (UpdatePanel::Instance && UpdatePanel::Instance->PanelParent &&
        UpdatePanel::Instance->PanelParent->activeSelf()) {
        UpdatePanel::Instance->HideUpdate();
        return;
    }
    // An overlay that hid itself (a confirmation answered) is no longer shown: the record passes
    // on to the overlays still shown, so the back key never opens a panel again.
    while (LastOverlayAcivePanel != PanelsType::none) {
        const PanelID* recorded = ReturnThisPanel(LastOverlayAcivePanel);
        if (recorded && recorded->gameObject().activeSelf()) break;
        const PanelsType next = ReturnOverlayActivePanel();
        // Two panels of one kind could make the search return the recorded kind although its first
        // panel is hidden; without this stop the loop would not end.
        if (next == LastOverlayAcivePanel) break;
        LastOverlayAcivePanel = next;
    }
    if (LastOverlayAcivePanel != PanelsType::none) {
        const PanelID* recorded = ReturnThisPanel(LastOverlayAcivePanel);
        // The toggle acts as a close here, since the loop above has left a shown overlay. A Freeze
        // panel stays open and still uses up the press.
        if (!recorded || recorded->panelStatType != PanelStateType::Freeze) ShowPanelOverlay(LastOverlayAcivePanel);
        return;
    }
    if (LastActivePanel != PanelsType::none) {
        const PanelID* page = ReturnThisPanel(LastActivePanel);
        if (page && page->panelStatType == PanelStateType::Freeze) return;
        // If LevelSelectPanel names GroupSelectPanel, the press hides the first, shows the second
        // and records it as the page, so the next press starts from GroupSelectPanel.
        if (page && page->PreviousPanel) {
            ShowThisPanel(page->PreviousPanel);
            return;
        }
        engine::Debug::Log("This Panel don't have previos panel");
        // A page without a previous panel is the end of the way back, so the press offers to leave
        // the game.
        ShowPanelOverlay(PanelsType::ExitPanel);
        return;
    }
    ShowPanelOverlay(PanelsType::ExitPanel);
}

void panelNavigator::OpenThisLink(std::string label) {
    std::string address;
    if (label == "ForgotPassword") {
        address = WebSiteAddress + "/password/reset";
    } else if (label == "UpdateButton") {
        address = LocalDB::UpdatePath();
    } else if (label == "PrivacyPolicy") {
        address = WebSiteAddress + "/privacy_policy.html";
    } else {
        // An unknown label opens nothing.
        return;
    }
    engine::Device::OpenURL(address);
}

engine::StaticEvent<> panelNavigator::OnAdmobCalled;

void panelNavigator::AdmobCaller() {
    // The rewarded-video service sits above the menus and listens for the player's request.
    if (OnAdmobCalled.Count() == 0) {
        engine::Debug::LogWarning("panelNavigator.AdmobCaller: no rewarded video service");
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(Error::errors::AdsNotAvailable);
        return;
    }
    OnAdmobCalled.Raise();
}

void panelNavigator::Quit() {
    OnQuitting.Raise();
    engine::Application::Quit();
}

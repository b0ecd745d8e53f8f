// panelNavigator: the panels of a scene, shown and hidden on request, with a record of the last
// page and the last overlay shown, and the back key. Each panel names, in the scene, the panel
// the back key returns to from it. The navigator also opens the menus' web links, asks for a
// rewarded video and quits the game.
//
// The back key in the level scene: the in-game display (UIManager) answers it there, with its
// own rules for the confirmation, exit and result panels. So that one press has one effect,
// this navigator leaves the key alone while an active UIManager exists in its scene and
// answers it everywhere else (the menu scene). Back() itself still works for buttons bound to it.
#pragma once

#include <string>
#include <vector>

#include "menus/panel_id.h"
#include "menus/panel_types.h"
#include "platform/core/component.h"

class panelNavigator : public engine::Component {
public:
    static panelNavigator* Instance;

    // The registry; its order decides every search.
    std::vector<PanelID*> allPanels;
    PanelsType LastActivePanel = PanelsType::none;
    PanelsType LastOverlayAcivePanel = PanelsType::none;
    // The game's web site (scheme and host), for the password-reset and privacy pages.
    std::string WebSiteAddress;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Shows a panel as the page: every other page is hidden.
    void ShowThisPanel(PanelsType kind);
    void ShowThisPanel(engine::GameObject* panel);
    // Shows a hidden panel, hides a shown one.
    void ShowPanelOverlay(PanelsType kind);
    void ShowPanelOverlay(engine::GameObject* panel);
    // Hides the panel and updates the records.
    void JustCloseThisPanel(PanelsType kind);
    void JustCloseThisPanel(engine::GameObject* panel);
    // The back key.
    void Back();

    PanelID* ReturnThisPanel(PanelsType kind) const;
    PanelsType ReturnActivePanel() const;
    PanelsType ReturnOverlayActivePanel() const;
    void ChangeLastPanelByActiving(PanelsType kind);
    void ChangeLastPanelByDeactiving(PanelsType kind);

    // Opens "ForgotPassword", "UpdateButton" or "PrivacyPolicy" in the browser.
    void OpenThisLink(std::string label);
    // The player asks for a rewarded video.
    void AdmobCaller();
    // Starts the upload of the progress, then ends the game without waiting for it.
    void Quit();

private:
    void ToggleOverlay(PanelID& panel);
    PanelID* RegisteredWithObject(const engine::GameObject* object) const;
    // Whether the in-game display of this scene answers the back key.
    bool BackKeyAnsweredByDisplay() const;
};

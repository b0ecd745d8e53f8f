// panelNavigator: the panels of a scene, shown and hidden on request, with a record of the last
// page and the last overlay shown, and the back key. Each panel names, in the scene, the panel
// the back key returns to from it. The navigator also opens the menus' web links, asks for a
// rewarded video and quits the game.
//
// The back key: the scene's input owner gives a press to one part. The navigator ranks last, so
// it answers only when no part above takes the press (the waiting indicator, an open message,
// the in-game display during a level). Back() itself still works for buttons bound to it. An
// open panel keeps the pointer from play.
#pragma once

#include <string>
#include <vector>

#include "menus/panel_id.h"
#include "menus/panel_types.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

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
    // Raised by AdmobCaller: the player asks for a rewarded video.
    static engine::StaticEvent<> OnAdmobCalled;
    // Starts the upload of the progress, then ends the game without waiting for it.
    void Quit();

    // Raised by Quit before the game ends; the upload listens, so the menus need not know it.
    inline static engine::StaticEvent<> OnQuitting;

private:
    void ToggleOverlay(PanelID& panel);
    PanelID* RegisteredWithObject(const engine::GameObject* object) const;
};

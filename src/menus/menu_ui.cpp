// The canvas, panels, navigator, messages and sound of the menu. The panels' own contents come
// from their subsystems; here each gets the navigation buttons a player expects of it.
#include <string>

#include "menus/active_first_panel.h"
#include "menus/panel_navigator.h"
#include "menus/setting_panel.h"
#include "menus/update_panel.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"
#include "menus/panel_catalog.h"
#include "scenes/scene_parts.h"
#include "menus/ui_common.h"

namespace ui = engine::ui;

namespace {

using PanelObjectCall = void (panelNavigator::*)(engine::GameObject*);
// The declared type fixes which signature of the navigator's method is meant, so the buttons below
// can pass it to AddListener without a cast.
constexpr PanelObjectCall kShowPage = &panelNavigator::ShowThisPanel;
// Serves both directions: the start page's buttons use it to open a dialog, and the dialog's own
// No or Close button uses it to dismiss the same panel.
constexpr PanelObjectCall kToggle = &panelNavigator::ShowPanelOverlay;

const engine::Vector2 kButtonSize{420.0f, 110.0f};

// Returns the new button so that the caller can attach its listener in the same statement. The
// name identifies the object, the label is what the player reads.
engine::Button& AddButton(SceneContext& ctx, engine::GameObject& parent, std::string name, std::string label,
                          const engine::Vector2& anchor, const engine::Vector2& offset) {
    return ui::CreateButton(ctx.scene, std::move(name), parent, anchor, offset, kButtonSize, kSpriteButton,
                            std::move(label));
}

// Where a dialog's buttons go: its centred box when it has one.
engine::GameObject& BoxOf(engine::GameObject& panel) {
    engine::Transform* box = panel.transform().Find("Box");
    return box ? box->gameObject() : panel;
}

void AddTitle(SceneContext& ctx, engine::GameObject& parent, std::string title) {
    engine::GameObject& text = ui::CreateElement(ctx.scene, "Title", parent, {0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 100.0f});
    ui::AddText(text, std::move(title), 56, engine::Color::Black()).fontStyle = engine::FontStyle::Bold;
}

// Needs the panels to exist already: the start page is used without a null check, and each target
// panel is looked up here, once, and its pointer stored in the listener.
void BuildStartPage(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject& start = *FindPanelObject(ctx, PanelsType::start);
    AddTitle(ctx, start, "Featherfall");
    // The four buttons of the column share this anchor and sit 130 apart (-180, -50, 80, 210); at
    // a height of 110 that leaves a gap of 20.
    const engine::Vector2 column{0.5f, 0.5f};
    AddButton(ctx, start, "Play", "Play", column, {0.0f, -180.0f})
        .onClick.AddListener(&navigator, kShowPage, FindPanelObject(ctx, PanelsType::GroupSelectPanel));
    AddButton(ctx, start, "TopScore", "Leaderboard", column, {0.0f, -50.0f})
        .onClick.AddListener(&navigator, kShowPage, FindPanelObject(ctx, PanelsType::topScore));
    AddButton(ctx, start, "Account", "Account", column, {0.0f, 80.0f})
        .onClick.AddListener(&navigator, kShowPage, FindPanelObject(ctx, PanelsType::Account));
    // Opens over the start page through kToggle, unlike the three buttons above, which change the
    // page.
    AddButton(ctx, start, "FreeCoins", "Free coins", column, {0.0f, 210.0f})
        .onClick.AddListener(&navigator, kToggle, FindPanelObject(ctx, PanelsType::ShowAds));
    AddButton(ctx, start, "Exit", "Exit", {0.0f, 1.0f}, {60.0f, -60.0f})
        .onClick.AddListener(&navigator, kToggle, FindPanelObject(ctx, PanelsType::ExitPanel));
    // The listener carries a name for the link, not an address; the update and password buttons do
    // the same.
    AddButton(ctx, start, "PrivacyPolicy", "Privacy policy", {1.0f, 1.0f}, {-60.0f, -60.0f})
        .onClick.AddListener(&navigator, &panelNavigator::OpenThisLink, std::string("PrivacyPolicy"));

    // The sound switch: a button whose picture shows the state.
    engine::Button& sound = ui::CreateButton(ctx.scene, "Sound", start, {1.0f, 0.0f}, {-60.0f, 60.0f},
                                             {140.0f, 140.0f}, kSpriteSoundOn);
    // The component sits on the button's own object, so the switch and its logic live and go
    // together.
    SettingPanel& settings = sound.gameObject().AddComponent<SettingPanel>();
    settings.audioOn = engine::Sprite(kSpriteSoundOn);
    settings.audioOff = engine::Sprite(kSpriteSoundOff);
    // The button's own picture, so SettingPanel has the very image the player clicks.
    settings.soundImage = sound.GetComponent<engine::Image>();
    sound.onClick.AddListener(&settings, &SettingPanel::SetSoundState);
}

// Both dialogs must be in the panel catalogue, since their pointers are used unchecked. Titles and
// buttons go into the box, while the listeners get the whole panel.
void BuildDialogs(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject& exitPanel = *FindPanelObject(ctx, PanelsType::ExitPanel);
    engine::GameObject& exitBox = BoxOf(exitPanel);
    AddTitle(ctx, exitBox, "Leave the game?");
    // Offsets of -240 and 240 put the two centres 480 apart, which leaves 60 between buttons 420
    // wide.
    AddButton(ctx, exitBox, "Yes", "Yes", {0.5f, 1.0f}, {-240.0f, -60.0f})
        .onClick.AddListener(&navigator, &panelNavigator::Quit);
    // Passes the panel and not its box: the panel is what the catalogue lists and what the start
    // page's Exit button toggles.
    AddButton(ctx, exitBox, "No", "No", {0.5f, 1.0f}, {240.0f, -60.0f})
        .onClick.AddListener(&navigator, kToggle, &exitPanel);

    engine::GameObject& ads = *FindPanelObject(ctx, PanelsType::ShowAds);
    engine::GameObject& adsBox = BoxOf(ads);
    AddTitle(ctx, adsBox, "Watch a video for coins?");
    AddButton(ctx, adsBox, "Watch", "Watch", {0.5f, 1.0f}, {-240.0f, -60.0f})
        .onClick.AddListener(&navigator, &panelNavigator::AdmobCaller);
    AddButton(ctx, adsBox, "Close", "Close", {0.5f, 1.0f}, {240.0f, -60.0f})
        .onClick.AddListener(&navigator, kToggle, &ads);
}

// The update prompt: its registered panel is the prompt as a whole.
void BuildUpdatePrompt(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject& prompt = *FindPanelObject(ctx, PanelsType::UpdatePanel);
    engine::GameObject& box = BoxOf(prompt);
    // Lives on an object of its own, not on the prompt, so that switching the prompt off does not
    // switch this component off with it.
    UpdatePanel& update = ctx.scene.CreateObject("UpdatePrompt").AddComponent<UpdatePanel>();
    update.PanelParent = &prompt;
    engine::GameObject& message = ui::CreateElement(ctx.scene, "Massage", box, {0.5f, 0.0f}, {0.0f, 80.0f}, {900.0f, 300.0f});
    update.Massage = &ui::AddText(message, "A new version of Featherfall is ready.", 44, engine::Color::Black());
    // UpdatePanel keeps pointers to both buttons and to the message text, so these objects must
    // last as long as it does.
    update.updateButton = &AddButton(ctx, box, "Update", "Update", {0.5f, 1.0f}, {-240.0f, -60.0f});
    update.updateButton->onClick.AddListener(&navigator, &panelNavigator::OpenThisLink, std::string("UpdateButton"));
    update.LaterButton = &AddButton(ctx, box, "Later", "Later", {0.5f, 1.0f}, {240.0f, -60.0f});
    // Calls UpdatePanel directly, whereas the dialogs' closing buttons go through the navigator.
    update.LaterButton->onClick.AddListener(&update, &UpdatePanel::HideUpdate);
}

// Pages below the root get a back button; the login page also links to the password reset.
void BuildPageButtons(SceneContext& ctx, panelNavigator& navigator) {
    // Driven by the catalogue, so a page added there with a previous page gets its back button
    // without a change here.
    for (const PanelEntry& entry : ctx.content.panels.menu) {
        // Overlays are skipped, and so are pages whose previous is none, as there is no page to go
        // back to.
        if (entry.type != PanelStateType::NotOverlay || entry.previous == PanelsType::none) continue;
        // Used without a check because the panels were built from this same list.
        engine::GameObject& page = *FindPanelObject(ctx, entry.kind);
        AddButton(ctx, page, "Back", "Back", {0.0f, 0.0f}, {60.0f, 60.0f})
            .onClick.AddListener(&navigator, &panelNavigator::Back);
    }
    // The login page is optional here: without it the link is left out.
    if (engine::GameObject* login = FindPanelObject(ctx, PanelsType::LoginPanel)) {
        AddButton(ctx, *login, "ForgotPassword", "Forgot password?", {0.5f, 1.0f}, {0.0f, -60.0f})
            .onClick.AddListener(&navigator, &panelNavigator::OpenThisLink, std::string("ForgotPassword"));
    }
}

}  // namespace

// The order matters. The canvas comes first, then the panels and the navigator, because the
// builders after them look the panels up by kind and hand the navigator to their listeners.
void BuildMenuUi(SceneContext& ctx) {
    BuildCanvas(ctx);
    // The same list later drives BuildPageButtons, which relies on finding a panel for each of its
    // entries.
    panelNavigator& navigator = BuildPanelsAndNavigator(ctx, ctx.content.panels.menu);
    BuildStartPage(ctx, navigator);
    BuildDialogs(ctx, navigator);
    BuildUpdatePrompt(ctx, navigator);
    BuildPageButtons(ctx, navigator);
    BuildSharedUi(ctx);
    // Last: it needs the navigator and the update prompt registered.
    ctx.scene.CreateObject("ActiveFirstPanel").AddComponent<ActiveFirstPanel>();
}

// The shared UI parts of both scenes.
#include "menus/ui_common.h"

#include <functional>

#include "menus/audio_player.h"
#include "menus/error_panel.h"
#include "menus/graphic_bank.h"
#include "menus/main_loading.h"
#include "menus/panel_id.h"
#include "menus/panel_navigator.h"
#include "menus/save_notice.h"
#include "platform/core/game_object.h"
#include "platform/media/audio_source.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_factory.h"
#include "menus/panel_catalog.h"
#include "menus/sound_catalog.h"

namespace ui = engine::ui;

namespace {

// Builds the UI objects under a scene's canvas and records the canvas, the display layer and the
// navigator in the SceneContext, where later calls and both lookups read them. BuildCanvas has to
// run first, since the other builders dereference ctx.canvas. BuildHudLayer has to come before the
// panels and the shared UI, because canvas children are drawn in order and its layer belongs
// beneath them. Each panel entry becomes an object with a PanelID, and those same ids serve the
// back links and the navigator. Until a navigator exists, panels are found by a depth-first search
// of the canvas.
engine::GameObject* FindPanelBelow(engine::GameObject& root, PanelsType kind) {
    if (const PanelID* id = root.GetComponent<PanelID>(); id && id->MyPanelType == kind) return &root;
    for (engine::Transform* child : root.transform().children()) {
        if (engine::GameObject* found = FindPanelBelow(child->gameObject(), kind)) return found;
    }
    return nullptr;
}

// Pages fill the screen; every other panel is a box in the middle of the screen over a dimmed
// picture, which takes the presses meant for what lies beneath.
void DressPanel(SceneContext& ctx, engine::GameObject& panel, PanelStateType type) {
    // Any type other than NotOverlay counts as an overlay. The dimmed picture sits on the panel
    // itself and the box is its child, so switching the panel off hides both.
    if (type != PanelStateType::NotOverlay) {
        ui::AddImage(panel, kSpriteDim, engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
        engine::GameObject& box = ui::CreateElement(ctx.scene, "Box", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 600.0f});
        ui::AddImage(box, kSpriteDialog);
    } else {
        ui::AddImage(panel, kSpritePanel);
    }
}

}  // namespace

engine::GameObject& BuildCanvas(SceneContext& ctx) {
    engine::GameObject& canvas = ui::CreateCanvas(ctx.scene, "Canvas");
    ctx.canvas = &canvas;
    return canvas;
}

engine::GameObject& BuildHudLayer(SceneContext& ctx) {
    ctx.hud = &ui::CreateElement(ctx.scene, "Hud", *ctx.canvas);
    return *ctx.hud;
}

panelNavigator& BuildPanelsAndNavigator(SceneContext& ctx, const std::vector<PanelEntry>& entries) {
    engine::GameObject& holder = ui::CreateElement(ctx.scene, "Panels", *ctx.canvas);
    // Element i of registry belongs to element i of entries; the back-link loop relies on the two
    // staying in step.
    std::vector<PanelID*> registry;
    for (const PanelEntry& entry : entries) {
        engine::GameObject& panel = ui::CreateElement(ctx.scene, std::string(Name(entry.kind)), holder);
        DressPanel(ctx, panel, entry.type);
        PanelID& id = panel.AddComponent<PanelID>();
        id.MyPanelType = entry.kind;
        id.panelStatType = entry.type;
        // A panel that starts hidden still gets its id and its place in the registry, so the back
        // links and the navigator's list cover it too.
        panel.SetActive(entry.shown);
        registry.push_back(&id);
    }
    // The back links, once every panel exists.
    for (size_t i = 0; i < entries.size(); ++i) {
        // This needs a second pass because an entry may name a panel that comes later in the list:
        // if entry 0 goes back to entry 2, that object does not exist yet while panel 0 is being
        // built.
        if (entries[i].previous == PanelsType::none) continue;
        for (PanelID* other : registry) {
            // The search does not stop at a match, so if two entries share a kind, the link ends
            // at the later one. A kind that is not in the list leaves the link untouched.
            if (other->MyPanelType == entries[i].previous) registry[i]->PreviousPanel = &other->gameObject();
        }
    }
    panelNavigator& navigator = ctx.scene.CreateObject("PanelNavigator").AddComponent<panelNavigator>();
    navigator.allPanels = registry;
    navigator.WebSiteAddress = ctx.content.panels.webSite;
    // From here on FindPanelObject asks the navigator instead of searching the canvas.
    ctx.navigator = &navigator;
    return navigator;
}

SaveNotice& BuildSharedUi(SceneContext& ctx) {
    // The message panel: a dimmed screen, a frame with the list of lines and a close button.
    engine::GameObject& messages = ui::CreateElement(ctx.scene, "MessagePanel", *ctx.canvas);
    // ErrorPanel and SaveNotice sit on the outer object, and only its child "Panel" is switched
    // off below, so closing the message does not deactivate the components that manage it.
    ErrorPanel& errorPanel = messages.AddComponent<ErrorPanel>();
    SaveNotice& notice = messages.AddComponent<SaveNotice>();
    notice.panel = &errorPanel;
    engine::GameObject& panel = ui::CreateElement(ctx.scene, "Panel", messages);
    ui::AddImage(panel, kSpriteDim, engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    engine::GameObject& frame = ui::CreateElement(ctx.scene, "Frame", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 460.0f});
    ui::AddImage(frame, kSpriteDialog);
    engine::GameObject& lines = ui::CreateElement(ctx.scene, "Lines", frame);
    lines.GetComponent<engine::RectTransform>()->Stretch(60.0f, 60.0f, 60.0f, 160.0f);
    engine::VerticalLayoutGroup& list = lines.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 16.0f;
    engine::Button& close = ui::CreateButton(ctx.scene, "Close", frame, {0.5f, 1.0f}, {0.0f, -40.0f},
                                             {320.0f, 100.0f}, kSpriteButton, "OK");
    close.onClick.AddListener(&errorPanel, &ErrorPanel::CloseErrorPanel);
    panel.SetActive(false);
    // One line: a text as high as its lines, kept inactive outside the canvas and copied.
    engine::GameObject& line = ctx.scene.CreateObject("MessageLine");
    engine::RectTransform& lineRect = line.AddComponent<engine::RectTransform>();
    lineRect.sizeDelta = {0.0f, 0.0f};
    ui::AddText(line, "", 40, engine::Color::Black()).wordWrap = true;
    line.SetActive(false);
    errorPanel.InstantiateObject = &line;
    errorPanel.ErrorParent = &lines;
    errorPanel.panel = &panel;

    // The waiting indicator, over everything, taking every press while it shows.
    engine::GameObject& loading = ui::CreateElement(ctx.scene, "Loading", *ctx.canvas);
    MainLoading& waiting = loading.AddComponent<MainLoading>();
    engine::GameObject& loadingParent = ui::CreateElement(ctx.scene, "LoadingParent", loading);
    ui::AddImage(loadingParent, kSpriteDim, engine::Color{0.0f, 0.0f, 0.0f, 0.7f});
    // The spinner is a sibling of the dimmed picture, not its child, and is added after it so that
    // it is drawn on top. That is why the two are switched off separately below.
    engine::GameObject& spinner = ui::CreateElement(ctx.scene, "Waiting", loading, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    ui::AddImage(spinner, kSpriteSpinner);
    waiting.LoadingParent = &loadingParent;
    waiting.WaitingOBject = &spinner;
    loadingParent.SetActive(false);
    spinner.SetActive(false);

    engine::GameObject& audio = ctx.scene.CreateObject("AudioPlayer");
    engine::AudioSource& source = audio.AddComponent<engine::AudioSource>();
    AudioPlayer& player = audio.AddComponent<AudioPlayer>();
    // The clips are handed over in catalog order, in which the index is the sound number.
    player.AllSoundEffects = ctx.content.sounds.clips;
    player.SoundEffectSource = &source;

    GraphicBank& bank = ctx.scene.CreateObject("GraphicBank").AddComponent<GraphicBank>();
    bank.LockAmmoButtonImage = engine::Sprite(kSpriteAmmoLocked);
    bank.ActiveAmmoButtonImage = engine::Sprite(kSpriteAmmoActive);
    return notice;
}

// Once there is a navigator its answer is final: a kind it does not know gives nullptr without a
// search of the canvas. Without a navigator the canvas tree is searched, and with no canvas either
// the result is nullptr.
engine::GameObject* FindPanelObject(const SceneContext& ctx, PanelsType kind) {
    if (ctx.navigator) {
        const PanelID* panel = ctx.navigator->ReturnThisPanel(kind);
        return panel ? &panel->gameObject() : nullptr;
    }
    return ctx.canvas ? FindPanelBelow(*ctx.canvas, kind) : nullptr;
}

engine::GameObject* FindHudLayer(const SceneContext& ctx) { return ctx.hud; }

// The sign-in choice page's title and its "play without an account" button.
#include "menus/guest_choice_builder.h"

#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"
#include "menus/ui_common.h"

namespace ui = engine::ui;

void BuildGuestChoice(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject* page = FindPanelObject(ctx, PanelsType::Guest);
    if (!page) return;
    engine::GameObject& title = ui::CreateElement(ctx.scene, "Title", *page, {0.5f, 0.0f}, {0.0f, 120.0f}, {1400.0f, 120.0f});
    ui::AddText(title, "Welcome to Featherfall", 72, engine::Color{0.12f, 0.12f, 0.16f, 1.0f}).fontStyle =
        engine::FontStyle::Bold;
    engine::GameObject& note = ui::CreateElement(ctx.scene, "Note", *page, {0.5f, 0.0f}, {0.0f, 250.0f}, {1400.0f, 80.0f});
    ui::AddText(note, "Your progress is kept on this device.", 40, engine::Color{0.2f, 0.2f, 0.26f, 1.0f});
    // The start page as the page, so the back key from there offers the exit as on any root.
    ui::CreateButton(ctx.scene, "PlayWithoutAccount", *page, {0.5f, 0.5f}, {0.0f, 60.0f}, {640.0f, 120.0f},
                     kSpriteButton, "Play without an account")
        .onClick.AddListener(&navigator, static_cast<void (panelNavigator::*)(engine::GameObject*)>(&panelNavigator::ShowThisPanel),
                             FindPanelObject(ctx, PanelsType::start));
}

// The canvas, panels, navigator, message panel, waiting indicator and sound of the level scene.
// The in-game display goes under the canvas's "Hud" layer, beneath the panels.
#include <string>

#include "level/application_methods.h"
#include "level/game_state.h"
#include "menus/save_notice.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"
#include "menus/panel_catalog.h"
#include "scenes/scene_parts.h"
#include "menus/ui_common.h"

namespace ui = engine::ui;

namespace {

const engine::Vector2 kButtonSize{420.0f, 110.0f};

void BuildExitDialog(SceneContext& ctx, panelNavigator& navigator) {
    engine::GameObject* exitPanel = FindPanelObject(ctx, PanelsType::ExitPanel);
    engine::Transform* box = exitPanel->transform().Find("Box");
    engine::GameObject& parent = box ? box->gameObject() : *exitPanel;
    engine::GameObject& title = ui::CreateElement(ctx.scene, "Title", parent, {0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 100.0f});
    ui::AddText(title, "Leave this level?", 56, engine::Color::Black()).fontStyle = engine::FontStyle::Bold;
    ui::CreateButton(ctx.scene, "Yes", parent, {0.5f, 1.0f}, {-240.0f, -60.0f}, kButtonSize, kSpriteButton, "Yes")
        .onClick.AddListener([] {
            if (ApplicationMethods::Instance) ApplicationMethods::Instance->LoadThisLevel("Menu new");
        });
    ui::CreateButton(ctx.scene, "No", parent, {0.5f, 1.0f}, {240.0f, -60.0f}, kButtonSize, kSpriteButton, "No")
        .onClick.AddListener(&navigator, static_cast<void (panelNavigator::*)(engine::GameObject*)>(
                                             &panelNavigator::ShowPanelOverlay),
                             exitPanel);
}

}  // namespace

void BuildMainUiRoot(SceneContext& ctx) {
    BuildCanvas(ctx);
    BuildHudLayer(ctx);
    panelNavigator& navigator = BuildPanelsAndNavigator(ctx, ctx.content.panels.main);
    BuildExitDialog(ctx, navigator);
    // A level that could not start is being left for the menu: the menu's panel tells it.
    BuildSharedUi(ctx).holdBack = [] {
        return GameState::Instance && GameState::Instance->result() == GameState::kNotStarted;
    };
}

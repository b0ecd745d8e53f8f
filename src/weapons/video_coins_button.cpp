// The shop's video button.
#include "weapons/video_coins_button.h"

#include "menus/hud_sprites.h"
#include "menus/panel_navigator.h"
#include "menus/ui_common.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"

namespace ui = engine::ui;

// Builds one button with a coin icon and a caption as its children, and sends its click to the
// scene's navigator as a call of AdmobCaller. Without a navigator it returns null before creating
// anything, so a caller checks the result before using it.
engine::Button* BuildVideoCoinsButton(SceneContext& ctx, engine::GameObject& parent, const engine::Vector2& anchor,
                                      const engine::Vector2& offset, const engine::Vector2& size) {
    if (!ctx.navigator) return nullptr;
    engine::Button& button = ui::CreateButton(ctx.scene, "WatchVideo", parent, anchor, offset, size, kSpriteButton);
    // A coin at the left, the offer beside it.
    engine::GameObject& coin = ui::CreateElement(ctx.scene, "Icon", button.gameObject(), {0.0f, 0.5f},
                                                 {size.y * 0.15f, 0.0f}, {size.y * 0.7f, size.y * 0.7f});
    ui::AddImage(coin, kSpriteIconCoin).raycastTarget = false;
    // The width leaves 0.15 of the height free on both sides of the coin and at the right edge: a
    // 400 by 100 button gets a caption of 400 - 115 = 285.
    engine::GameObject& caption = ui::CreateElement(ctx.scene, "Label", button.gameObject(), {1.0f, 0.5f},
                                                    {-size.y * 0.15f, 0.0f}, {size.x - size.y * 1.15f, size.y});
    engine::Text& text = ui::AddText(caption, "Watch a video", 38, engine::Color{0.23f, 0.15f, 0.03f, 1.0f});
    text.fontStyle = engine::FontStyle::Bold;
    button.onClick.AddListener(ctx.navigator, &panelNavigator::AdmobCaller);
    return &button;
}

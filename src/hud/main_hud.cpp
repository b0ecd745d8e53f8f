// The in-game display of the level scene, laid out as a shooter's display: kills against
// targets per kind at the top left, the time left in the middle, level score and coins at the
// top right, each firearm's ammunition beside its weapon button; and the contents of the
// mission panel and the result panel.
#include <array>
#include <string>

#include "kinds/bird_table.h"
#include "weapons/event_base_text.h"
#include "hud/finish_panel.h"
#include "level/game_state.h"
#include "level/sence_manager.h"
#include "hud/ui_manager.h"
#include "menus/panel_id.h"
#include "hud/panel_level_info.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_factory.h"
#include "menus/hud_sprites.h"
#include "weapons/menu_weapons.h"
#include "scenes/scene_parts.h"
#include "menus/ui_common.h"
#include "weapons/confirm.h"
#include "weapons/gun_buttons.h"
#include "weapons/video_coins_button.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr Color kHudText = Color::White();
constexpr Color kDarkText = Color{0.12f, 0.12f, 0.16f, 1.0f};
constexpr Color kChip = Color{0.05f, 0.07f, 0.10f, 0.55f};

// The four bird kinds in the order of the result rows and the mission panel's entries.
engine::Text& AddLabel(SceneContext& ctx, GameObject& parent, const std::string& name, std::string text,
                       const Vector2& anchor, const Vector2& offset, const Vector2& size, int fontSize,
                       const Color& color, engine::TextAnchor alignment, bool bold = false) {
    GameObject& object = ui::CreateElement(ctx.scene, name, parent, anchor, offset, size);
    engine::Text& label = ui::AddText(object, std::move(text), fontSize, color, alignment);
    if (bold) label.fontStyle = engine::FontStyle::Bold;
    return label;
}

GameObject& AddIcon(SceneContext& ctx, GameObject& parent, const std::string& name, const char* sprite,
                    const Vector2& anchor, const Vector2& offset, const Vector2& size) {
    GameObject& object = ui::CreateElement(ctx.scene, name, parent, anchor, offset, size);
    ui::AddImage(object, sprite).raycastTarget = false;
    return object;
}

// A dark rounded strip behind display values, letting presses through to the world.
GameObject& AddChip(SceneContext& ctx, GameObject& parent, const std::string& name, const Vector2& anchor,
                    const Vector2& offset, const Vector2& size) {
    GameObject& object = ui::CreateElement(ctx.scene, name, parent, anchor, offset, size);
    ui::AddImage(object, kSpriteHudChip, kChip).raycastTarget = false;
    return object;
}

// A panel object of the registry, or a new one registered with the scene's navigator.
GameObject& PanelObject(SceneContext& ctx, PanelsType kind) {
    if (GameObject* existing = FindPanelObject(ctx, kind)) return *existing;
    GameObject& panel = ui::CreateElement(ctx.scene, std::string(Name(kind)), *ctx.canvas);
    PanelID& id = panel.AddComponent<PanelID>();
    id.MyPanelType = kind;
    id.panelStatType = PanelStateType::Freeze;
    panel.SetActive(false);
    if (ctx.navigator) ctx.navigator->allPanels.push_back(&id);
    return panel;
}

// The panel dims the level behind a framed box; returns the box. It is drawn beneath the
// scene's other panels, so the confirmation and exit panels it opens come up over it.
GameObject& DressAsDialog(SceneContext& ctx, GameObject& panel, const Vector2& size) {
    panel.transform().SetAsFirstSibling();
    engine::Image* image = panel.GetComponent<engine::Image>();
    if (!image) image = &ui::AddImage(panel, kSpriteDim);
    image->sprite = engine::Sprite(kSpriteDim);
    image->color = Color{0.0f, 0.0f, 0.0f, 0.55f};
    GameObject& box = ui::CreateElement(ctx.scene, "Frame", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    ui::AddImage(box, kSpriteDialog);
    return box;
}

struct TargetEntries {
    std::array<GameObject*, kBirdKinds> entries{};
    std::array<engine::Text*, kBirdKinds> counts{};
};

// Kills against targets, one entry per kind in a list that closes up over kinds the level
// does not ask for (the level controller shows only those it does).
TargetEntries BuildTargets(SceneContext& ctx, GameObject& hud) {
    GameObject& list = ui::CreateElement(ctx.scene, "Targets", hud, {0.0f, 0.0f}, {30.0f, 30.0f}, {300.0f, 380.0f});
    engine::VerticalLayoutGroup& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 12.0f;
    TargetEntries out;
    for (size_t i = 0; i < kBirdTable.size(); ++i) {
        GameObject& entry = ui::CreateElement(ctx.scene, std::string(kBirdTable[i].title) + "Target", list);
        engine::RectTransform& rect = *entry.GetComponent<engine::RectTransform>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 0.0f};
        rect.sizeDelta = {0.0f, 84.0f};
        ui::AddImage(entry, kSpriteHudChip, kChip).raycastTarget = false;
        AddIcon(ctx, entry, "Icon", kBirdTable[i].icon, {0.0f, 0.5f}, {10.0f, 0.0f}, {72.0f, 72.0f});
        out.counts[i] = &AddLabel(ctx, entry, "Count", "0 / 0", {0.0f, 0.5f}, {96.0f, 0.0f}, {190.0f, 72.0f}, 44,
                                  kHudText, engine::TextAnchor::MiddleLeft, true);
        // Hidden until the level controller shows the kinds the level asks for.
        entry.SetActive(false);
        out.entries[i] = &entry;
    }
    return out;
}

// The time left as seconds and as a bar, top centre.
void BuildClock(SceneContext& ctx, GameObject& hud, UIManager& display) {
    GameObject& clock = AddChip(ctx, hud, "Clock", {0.5f, 0.0f}, {0.0f, 24.0f}, {560.0f, 140.0f});
    AddIcon(ctx, clock, "Icon", kSpriteIconClock, {0.0f, 0.0f}, {24.0f, 14.0f}, {72.0f, 72.0f});
    display.CounterTXT = &AddLabel(ctx, clock, "CounterTXT", "", {0.5f, 0.0f}, {0.0f, 8.0f}, {300.0f, 84.0f}, 64,
                                   kHudText, engine::TextAnchor::MiddleCenter, true);
    GameObject& bar = ui::CreateElement(ctx.scene, "TimeSlider", clock, {0.5f, 1.0f}, {0.0f, -18.0f}, {500.0f, 26.0f});
    ui::AddImage(bar, kSpriteSliderTrack).raycastTarget = false;
    engine::Slider& slider = bar.AddComponent<engine::Slider>();
    // Shows the time; the player does not drag it.
    slider.interactable = false;
    slider.SetValueWithoutNotify(1.0f);
    display.TimeSlider = &slider;
}

// Level score and coins, top right.
void BuildScoreAndCoins(SceneContext& ctx, GameObject& hud, UIManager& display) {
    GameObject& score = AddChip(ctx, hud, "Score", {1.0f, 0.0f}, {-30.0f, 30.0f}, {340.0f, 84.0f});
    AddIcon(ctx, score, "Icon", kSpriteIconScore, {0.0f, 0.5f}, {10.0f, 0.0f}, {68.0f, 68.0f});
    display.HeaderScore = &AddLabel(ctx, score, "HeaderScore", "0", {1.0f, 0.5f}, {-20.0f, 0.0f}, {230.0f, 72.0f}, 48,
                                    kHudText, engine::TextAnchor::MiddleRight, true);

    GameObject& coins = AddChip(ctx, hud, "Coins", {1.0f, 0.0f}, {-30.0f, 126.0f}, {340.0f, 84.0f});
    AddIcon(ctx, coins, "Icon", kSpriteIconCoin, {0.0f, 0.5f}, {10.0f, 0.0f}, {68.0f, 68.0f});
    engine::Text& coinText = AddLabel(ctx, coins, "TotalCoins", "", {1.0f, 0.5f}, {-20.0f, 0.0f}, {230.0f, 72.0f}, 48,
                                      Color::FromRgb(0xFFD54A), engine::TextAnchor::MiddleRight, true);
    // The balance follows a purchase at once, between the display's refreshes.
    coinText.gameObject().AddComponent<EventBaseText>().MyUiType = UIType::playerCoin;
    display.TotalCoins = &coinText;
}

engine::Text*& AmmoSlot(UIManager& display, gunType type) {
    switch (type) {
        case gunType::tirkaman: return display.GunAmmu_Tirkaman;
        case gunType::colt: return display.GunAmmu_Colt;
        case gunType::shotgun: return display.GunAmmu_Shotgun;
        case gunType::ak47: return display.GunAmmu_Ak47;
        default: return display.GunAmmu_M4;
    }
}

engine::Text& AddAmmoText(SceneContext& ctx, GameObject& parent, gunType type, bool fill) {
    GameObject& object = ui::CreateElement(ctx.scene, "GunAmmu_" + std::string(Name(type)), parent);
    engine::RectTransform& rect = *object.GetComponent<engine::RectTransform>();
    if (!fill) {
        // Beside the button, to its left.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
        rect.pivot = {1.0f, 0.5f};
        rect.anchoredPosition = {-14.0f, 0.0f};
        rect.sizeDelta = {150.0f, 64.0f};
    }
    engine::Text& text = ui::AddText(object, "", 42, kHudText, fill ? engine::TextAnchor::MiddleCenter
                                                                      : engine::TextAnchor::MiddleRight);
    text.fontStyle = engine::FontStyle::Bold;
    EventBaseText& binding = object.AddComponent<EventBaseText>();
    binding.MyUiType = UIType::GunAmmu;
    binding.gunType = type;
    return text;
}

// Each weapon's ammunition beside its weapon button (in the button's ammunition area when it
// has one, so the count shows only while the weapon is owned).
void BuildAmmunition(SceneContext& ctx, GameObject& hud, UIManager& display) {
    constexpr std::array<gunType, 5> kWeapons{gunType::tirkaman, gunType::colt, gunType::shotgun, gunType::ak47,
                                              gunType::m4};
    const std::array<GunButtons*, 5>& buttons = ctx.weaponButtons;
    GameObject* column = nullptr;
    for (size_t i = 0; i < kWeapons.size(); ++i) {
        GunButtons* button = buttons[i];
        if (button) {
            // A weapon bought elsewhere (the mission panel's shop) refreshes its button at once.
            if (!button->gameObject().GetComponent<EventBaseText>()) {
                EventBaseText& state = button->gameObject().AddComponent<EventBaseText>();
                state.MyUiType = UIType::GunBtn;
                state.gunType = kWeapons[i];
            }
            GameObject& parent = button->AmmoField ? *button->AmmoField : button->gameObject();
            AmmoSlot(display, kWeapons[i]) = &AddAmmoText(ctx, parent, kWeapons[i], button->AmmoField != nullptr);
            if (button->BuyAmmoButtonImage && kWeapons[i] != gunType::tirkaman) {
                EventBaseText& binding = button->BuyAmmoButtonImage->gameObject().AddComponent<EventBaseText>();
                binding.MyUiType = UIType::BuyAmmoBtn;
                binding.gunType = kWeapons[i];
            }
            continue;
        }
        // A scene without weapon buttons still shows the counts, in a column at the right.
        if (!column) {
            column = &ui::CreateElement(ctx.scene, "Ammunition", hud, {1.0f, 0.5f}, {-30.0f, 0.0f}, {300.0f, 420.0f});
        }
        GameObject& row = ui::CreateElement(ctx.scene, std::string(Name(kWeapons[i])), *column, {1.0f, 0.0f},
                                            {0.0f, 84.0f * static_cast<float>(i)}, {300.0f, 72.0f});
        ui::AddImage(row, kSpriteHudChip, kChip).raycastTarget = false;
        AddIcon(ctx, row, "Icon", WeaponSprite(kWeapons[i]), {0.0f, 0.5f}, {8.0f, 0.0f}, {110.0f, 60.0f});
        AmmoSlot(display, kWeapons[i]) = &AddAmmoText(ctx, row, kWeapons[i], false);
        AmmoSlot(display, kWeapons[i])->gameObject().GetComponent<engine::RectTransform>()->anchorMin = {1.0f, 0.5f};
        AmmoSlot(display, kWeapons[i])->gameObject().GetComponent<engine::RectTransform>()->anchorMax = {1.0f, 0.5f};
    }
}

engine::Button& AddButton(SceneContext& ctx, GameObject& parent, const std::string& name, const Vector2& anchor,
                          const Vector2& offset, const Vector2& size, const std::string& label) {
    engine::Button& button = ui::CreateButton(ctx.scene, name, parent, anchor, offset, size, kSpriteButton, label);
    if (engine::Transform* caption = button.transform().Find("Label")) {
        if (engine::Text* text = caption->gameObject().GetComponent<engine::Text>()) {
            text->fontSize = 44;
            text->fontStyle = engine::FontStyle::Bold;
        }
    }
    return button;
}

// The result panel: the result, one row per target kind, the scores and the three ways on.
void BuildResultPanel(SceneContext& ctx, UIManager& display) {
    GameObject& panel = PanelObject(ctx, PanelsType::FinishPanel);
    GameObject& box = DressAsDialog(ctx, panel, {1100.0f, 860.0f});
    FinishPanel& result = panel.AddComponent<FinishPanel>();
    result.GameResultTXT = &AddLabel(ctx, box, "GameResultTXT", "", {0.5f, 0.0f}, {0.0f, 40.0f}, {1000.0f, 90.0f}, 60,
                                     kDarkText, engine::TextAnchor::MiddleCenter, true);

    GameObject& rows = ui::CreateElement(ctx.scene, "Rows", box, {0.5f, 0.0f}, {0.0f, 150.0f}, {560.0f, 380.0f});
    rows.AddComponent<engine::VerticalLayoutGroup>().spacing = 10.0f;
    for (const BirdKind& kind : kBirdTable) {
        GameObject& row = ui::CreateElement(ctx.scene, kind.title, rows);
        engine::RectTransform& rect = *row.GetComponent<engine::RectTransform>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 0.0f};
        rect.sizeDelta = {0.0f, 84.0f};
        // Child 0: the count; child 1: the kind's picture; child 2: the mark of a kind without target.
        GameObject& count = ui::CreateElement(ctx.scene, "Count", row, {0.0f, 0.5f}, {120.0f, 0.0f}, {300.0f, 80.0f});
        ui::AddText(count, "", 50, kDarkText, engine::TextAnchor::MiddleLeft).fontStyle = engine::FontStyle::Bold;
        AddIcon(ctx, row, "Icon", kind.icon, {0.0f, 0.5f}, {20.0f, 0.0f}, {80.0f, 80.0f});
        AddIcon(ctx, row, "NoTarget", kSpriteMarkNone, {1.0f, 0.5f}, {-20.0f, 0.0f}, {60.0f, 60.0f}).SetActive(false);
        result.AllTargetBirds.push_back(&row);
    }

    AddLabel(ctx, box, "LevelScoreLabel", "Level score", {0.0f, 1.0f}, {120.0f, -250.0f}, {420.0f, 70.0f}, 46, kDarkText,
             engine::TextAnchor::MiddleLeft);
    result.LevelScoreText = &AddLabel(ctx, box, "LevelScoreText", "0", {1.0f, 1.0f}, {-120.0f, -250.0f}, {300.0f, 70.0f},
                                      50, kDarkText, engine::TextAnchor::MiddleRight, true);
    AddLabel(ctx, box, "TotalScoreLabel", "Total score", {0.0f, 1.0f}, {120.0f, -170.0f}, {420.0f, 70.0f}, 46, kDarkText,
             engine::TextAnchor::MiddleLeft);
    result.TotalPlayerScoreText = &AddLabel(ctx, box, "TotalPlayerScoreText", "0", {1.0f, 1.0f}, {-120.0f, -170.0f},
                                            {300.0f, 70.0f}, 50, kDarkText, engine::TextAnchor::MiddleRight, true);

    SenceManager* manager = ctx.levels;
    engine::Button& next = AddButton(ctx, box, "NextButton", {0.5f, 1.0f}, {-180.0f, -40.0f}, {320.0f, 100.0f}, "Next");
    engine::Button& again = AddButton(ctx, box, "AgainButton", {0.5f, 1.0f}, {-180.0f, -40.0f}, {320.0f, 100.0f}, "Again");
    engine::Button& menu = AddButton(ctx, box, "MenuButton", {0.5f, 1.0f}, {180.0f, -40.0f}, {320.0f, 100.0f}, "Menu");
    if (manager) {
        next.onClick.AddListener(manager, &SenceManager::LoadNextSceneButton);
        again.onClick.AddListener(manager, &SenceManager::PlayAgainButton);
        menu.onClick.AddListener(manager, &SenceManager::ReturnToMainMenuButton);
    }
    result.nextButton = &next.gameObject();
    result.AgainButton = &again.gameObject();
    // The level's background music, where the scene has one.
    for (const auto& object : ctx.scene.objects()) {
        if (object->name() == "MainMusic") result.MainMusic = object.get();
    }
    panel.SetActive(false);
    display.finishPanel = &result;
}

// The mission panel: the mission line, the kinds to bring down, the time limit, the weapon
// shop and the start button.
void BuildMissionPanel(SceneContext& ctx, UIManager& display) {
    GameObject& panel = PanelObject(ctx, PanelsType::LevelInfo);
    GameObject& box = DressAsDialog(ctx, panel, {1280.0f, 900.0f});
    PanelLevelInfo& mission = panel.AddComponent<PanelLevelInfo>();
    mission.LevelNumber = &AddLabel(ctx, box, "LevelNumber", "", {0.5f, 0.0f}, {0.0f, 36.0f}, {1100.0f, 90.0f}, 64,
                                    kDarkText, engine::TextAnchor::MiddleCenter, true);
    AddLabel(ctx, box, "Goal", "Bring down", {0.0f, 0.0f}, {80.0f, 140.0f}, {520.0f, 60.0f}, 40, kDarkText,
             engine::TextAnchor::MiddleLeft);

    GameObject& targets = ui::CreateElement(ctx.scene, "Targets", box, {0.0f, 0.0f}, {80.0f, 210.0f}, {520.0f, 380.0f});
    targets.AddComponent<engine::VerticalLayoutGroup>().spacing = 10.0f;
    for (size_t i = 0; i < kBirdTable.size(); ++i) {
        GameObject& entry = ui::CreateElement(ctx.scene, kBirdTable[i].title, targets);
        engine::RectTransform& rect = *entry.GetComponent<engine::RectTransform>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 0.0f};
        rect.sizeDelta = {0.0f, 84.0f};
        // Child 0: the count; child 1: the kind's picture; child 2: the mark of a kind without target.
        GameObject& count = ui::CreateElement(ctx.scene, "TargetCount", entry, {0.0f, 0.5f}, {110.0f, 0.0f}, {360.0f, 80.0f});
        ui::AddText(count, "", 50, kDarkText, engine::TextAnchor::MiddleLeft).fontStyle = engine::FontStyle::Bold;
        AddIcon(ctx, entry, "Icon", kBirdTable[i].icon, {0.0f, 0.5f}, {10.0f, 0.0f}, {80.0f, 80.0f});
        AddIcon(ctx, entry, "NoTarget", kSpriteMarkNone, {1.0f, 0.5f}, {-10.0f, 0.0f}, {60.0f, 60.0f});
        mission.AllBirdTarget[i] = &entry;
    }

    GameObject& limit = AddChip(ctx, box, "TimeLimit", {1.0f, 0.0f}, {-80.0f, 210.0f}, {460.0f, 110.0f});
    AddIcon(ctx, limit, "Icon", kSpriteIconClock, {0.0f, 0.5f}, {16.0f, 0.0f}, {80.0f, 80.0f});
    mission.time = &AddLabel(ctx, limit, "time", "", {1.0f, 0.5f}, {-24.0f, 0.0f}, {320.0f, 90.0f}, 60, kHudText,
                             engine::TextAnchor::MiddleRight, true);

    // The weapon shop, bought through the scene's confirmation panel.
    mission.AllGunsButton = BuildShopRow(ctx, box, ctx.shopConfirm, 560.0f);
    // Coins for the shop: a rewarded video, watched while the level waits.
    BuildVideoCoinsButton(ctx, box, {1.0f, 0.0f}, {-80.0f, 370.0f}, {460.0f, 110.0f});
    engine::Button& start = AddButton(ctx, box, "StartButton", {0.5f, 1.0f}, {0.0f, -36.0f}, {400.0f, 110.0f}, "Start");
    start.onClick.AddListener(&mission, &PanelLevelInfo::StartGame);
    panel.SetActive(false);
    display.panelLevelInfo = &panel;
}

}  // namespace

void BuildMainHud(SceneContext& ctx) {
    if (!ctx.canvas) BuildCanvas(ctx);
    GameObject* layer = FindHudLayer(ctx);
    GameObject& hud = layer ? *layer : BuildHudLayer(ctx);

    GameObject& displayObject = ctx.scene.CreateObject("UIManager");
    UIManager& display = displayObject.AddComponent<UIManager>();
    display.navigator = ctx.navigator;

    const TargetEntries targets = BuildTargets(ctx, hud);
    display.KillCounts = targets.counts;
    // The level controller shows the entries of the kinds the level asks for; it is created
    // before this display, and its scene has not started, so its fields are still free to set.
    if (GameState* state = ctx.levelController) {
        state->targetEntries = targets.entries;
    }

    BuildClock(ctx, hud, display);
    BuildScoreAndCoins(ctx, hud, display);
    BuildAmmunition(ctx, hud, display);
    BuildResultPanel(ctx, display);
    BuildMissionPanel(ctx, display);
}

// Building the group and level panels of the menu.
#include "selection/selection_builder.h"

#include <array>
#include <string>
#include <vector>

#include "weapons/event_base_text.h"
#include "selection/group_select_panel.h"
#include "menus/guest_choice_builder.h"
#include "selection/level_button.h"
#include "selection/level_select_panel.h"
#include "menus/panel_navigator.h"
#include "menus/sensitivity_setting.h"
#include "platform/core/game_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_factory.h"
#include "menus/hud_sprites.h"
#include "menus/ui_common.h"
#include "weapons/guns_btn_in_menu.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Builds the menu's group and level pages as trees of objects and wires them to the components
// that run them. BuildMenuSelection finds the panelNavigator, then fills the pages it can find and
// skips an absent one. The helpers Picture and Label make the leaves; the page builders hand
// pointers to them to GroupSelectPanel, LevelSelectPanel and levelButton. Creation order matters,
// since later siblings are drawn over earlier ones, and the page objects must already exist.
// Offsets count from the anchor, where {0, 0} is the top left corner and y grows downwards.
constexpr int kGroups = 4;
constexpr int kLevelsPerGroup = 15;
constexpr Color kTitleText{0.12f, 0.12f, 0.16f, 1.0f};
constexpr Color kChip{0.05f, 0.07f, 0.10f, 0.6f};
constexpr Color kGold = Color::FromRgb(0xFFD54A);
// A dimming layer with a level button's round corners.
constexpr const char* kSpriteButtonShade = "ButtonShade";

// Where the group's picture lies on both panels.
const Vector2 kGroupPictureAt{0.0f, 190.0f};
const Vector2 kGroupPictureSize{1100.0f, 540.0f};
const Vector2 kLevelMapAt{0.0f, 180.0f};
const Vector2 kLevelMapSize{1500.0f, 680.0f};

GameObject& Picture(SceneContext& ctx, GameObject& parent, const std::string& name, const std::string& sprite,
                    const Vector2& anchor, const Vector2& offset, const Vector2& size, const Color& tint = Color::White()) {
    GameObject& object = ui::CreateElement(ctx.scene, name, parent, anchor, offset, size);
    // Pictures take no pointer hits. A level button's lock layer covers the whole button and would
    // otherwise catch the clicks meant for it.
    ui::AddImage(object, sprite, tint).raycastTarget = false;
    return object;
}

engine::Text& Label(SceneContext& ctx, GameObject& parent, const std::string& name, std::string text,
                    const Vector2& anchor, const Vector2& offset, const Vector2& size, int fontSize, const Color& color,
                    bool bold, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    GameObject& object = ui::CreateElement(ctx.scene, name, parent, anchor, offset, size);
    engine::Text& label = ui::AddText(object, std::move(text), fontSize, color, alignment);
    if (bold) label.fontStyle = engine::FontStyle::Bold;
    return label;
}

// Sprite names count from 0 and titles from 1: group 0 shows "GroupPicture0" under the title
// "Group 1".
std::string GroupSprite(int group) { return "GroupPicture" + std::to_string(group); }
std::string GroupTitle(int group) { return "Group " + std::to_string(group + 1); }

// One picture per group under `parent`, each named "Group<N>" with its title along its foot.
std::vector<GameObject*> GroupPictures(SceneContext& ctx, GameObject& parent, const Vector2& offset, const Vector2& size,
                                       bool titled) {
    std::vector<GameObject*> pictures;
    // All pictures share one offset and size, so they lie on top of each other until all but one
    // are hidden. The position in the returned vector is the group number, which BuildLevelPanel
    // relies on.
    for (int g = 0; g < kGroups; ++g) {
        GameObject& picture = Picture(ctx, parent, "Group" + std::to_string(g), GroupSprite(g), {0.5f, 0.0f}, offset, size);
        if (titled) {
            // Anchored to the bottom edge and lifted by 24; as a child of the picture, it comes
            // and goes with it.
            GameObject& strip = Picture(ctx, picture, "TitleStrip", kSpriteHudChip, {0.5f, 1.0f}, {0.0f, -24.0f},
                                        {520.0f, 100.0f}, kChip);
            Label(ctx, strip, "GroupTitle", GroupTitle(g), {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 90.0f}, 60,
                  Color::White(), true);
        }
        pictures.push_back(&picture);
    }
    return pictures;
}

void BuildGroupPanel(SceneContext& ctx, panelNavigator& navigator) {
    GameObject* page = FindPanelObject(ctx, PanelsType::GroupSelectPanel);
    if (!page) return;
    Label(ctx, *page, "Title", "Choose a group", {0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 100.0f}, 56, kTitleText, true);
    BuildWallet(ctx, *page, false);

    // The panel's component sits on the page itself, whose OnEnable runs when the page is first
    // shown, after all of this is built; the page's shop buttons are the ones BuildMenuWeapons made.
    GroupSelectPanel& groups = page->AddComponent<GroupSelectPanel>();
    groups.AllGroupImages = GroupPictures(ctx, *page, kGroupPictureAt, kGroupPictureSize, true);
    // The element type of AllGunsButton decides which components are gathered. The list is taken
    // once, so a shop button added to the page later would not be in it.
    page->GetComponentsInChildren(groups.AllGunsButton, true);

    // One layer serves all the groups: it has the pictures' place and size and is made after them,
    // so it dims whichever one is showing.
    GameObject& lock = Picture(ctx, *page, "LockLayer", kSpriteDim, {0.5f, 0.0f}, kGroupPictureAt, kGroupPictureSize,
                               Color{0.0f, 0.0f, 0.0f, 0.6f});
    Picture(ctx, lock, "Lock", kSpriteLock, {0.5f, 0.5f}, {0.0f, -90.0f}, {180.0f, 180.0f});
    Label(ctx, lock, "Hint", "Win every level of the group before this one to open it", {0.5f, 0.5f}, {0.0f, 60.0f},
          {1000.0f, 80.0f}, 40, Color::White(), false);
    groups.LockLayer = &lock;

    // The arrows stand clear of the picture, which reaches 550 to either side of the centre, while
    // an arrow begins at 690 - 85 = 605.
    engine::Button& previous = ui::CreateButton(ctx.scene, "Previous", *page, {0.5f, 0.0f}, {-690.0f, 380.0f},
                                                {170.0f, 170.0f}, "ArrowLeft");
    previous.onClick.AddListener(&groups, &GroupSelectPanel::ShowPreviosGroup);
    engine::Button& next = ui::CreateButton(ctx.scene, "Next", *page, {0.5f, 0.0f}, {690.0f, 380.0f}, {170.0f, 170.0f},
                                            "ArrowRight");
    next.onClick.AddListener(&groups, &GroupSelectPanel::ShowNextGroup);

    engine::Button& select = ui::CreateButton(ctx.scene, "Select", *page, {0.5f, 0.0f}, {0.0f, 745.0f},
                                              {420.0f, 100.0f}, kSpriteButton, "Levels");
    // The cast picks the overload that takes an object rather than a PanelsType. The target is
    // looked up here and not at the click, so the level panel's object must exist before this
    // runs.
    select.onClick.AddListener(&navigator, static_cast<void (panelNavigator::*)(GameObject*)>(&panelNavigator::ShowThisPanel),
                               FindPanelObject(ctx, PanelsType::LevelSelectPanel));
    groups.selectButton = &select.gameObject();
}

// Makes one button of the grid from its zero-based index and fills in the pointers its levelButton
// works with. The button belongs to no particular group, as the same fifteen serve all of them.
levelButton& BuildLevelButton(SceneContext& ctx, GameObject& parent, int index) {
    const int column = index % 5;
    const int row = index / 5;
    // Five columns centred on the grid, 280 apart, and rows 205 apart. Index 7 is column 2, row 1,
    // so it lies at (0, 265); index 14 is column 4, row 2, at (560, 470).
    const Vector2 at{-560.0f + 280.0f * static_cast<float>(column), 60.0f + 205.0f * static_cast<float>(row)};
    engine::Button& button = ui::CreateButton(ctx.scene, "Level" + std::to_string(index + 1), parent, {0.5f, 0.0f}, at,
                                              {220.0f, 180.0f}, kSpriteButton);
    GameObject& object = button.gameObject();
    levelButton& level = object.AddComponent<levelButton>();
    level.GoldColor = kGold;

    // Drawn in this order: the dimming layer with its padlock badge, the star of a won level,
    // then the texts over all of them: "Level N" along the top, the big number (or a won
    // level's score) below it.
    GameObject& lock = Picture(ctx, object, "LockLayer", kSpriteButtonShade, {0.5f, 0.5f}, {0.0f, 0.0f},
                               {220.0f, 180.0f}, Color{0.0f, 0.0f, 0.0f, 0.55f});
    level.LockLayer = &lock;
    // A child of the dimming layer, so hiding LockLayer takes the padlock away too.
    level.lockImage = &Picture(ctx, lock, "Padlock", kSpriteLock, {1.0f, 0.0f}, {-8.0f, 8.0f}, {56.0f, 56.0f});
    level.ScoreShow = &Picture(ctx, object, "ScoreShow", kSpriteIconScore, {0.0f, 1.0f}, {8.0f, -26.0f}, {46.0f, 46.0f});
    // Hidden from the start, so a level that is not won shows no star.
    level.ScoreShow->SetActive(false);
    level.ScoreText = &Label(ctx, object, "ScoreText", std::to_string(index + 1), {0.5f, 1.0f}, {0.0f, -12.0f},
                             {210.0f, 100.0f}, 56, Color::White(), true);
    level.levelNumber = &Label(ctx, object, "levelNumber", "Level " + std::to_string(index + 1), {0.0f, 0.0f},
                               {16.0f, 10.0f}, {150.0f, 44.0f}, 28, Color::White(), true, engine::TextAnchor::MiddleLeft);
    // The click passes the index within the group, counted from 0: the button named "Level8"
    // passes 7. The group is not passed along.
    button.onClick.AddListener(&level, &levelButton::ThisLevelClicked, index);
    return level;
}

void BuildLevelPanel(SceneContext& ctx) {
    GameObject* page = FindPanelObject(ctx, PanelsType::LevelSelectPanel);
    if (!page) return;
    // The component is added before its lists are filled, which works because, as on the group
    // page, its OnEnable waits until the page is first shown.
    LevelSelectPanel& levels = page->AddComponent<LevelSelectPanel>();
    levels.AllGroupImages = GroupPictures(ctx, *page, kLevelMapAt, kLevelMapSize, false);
    Label(ctx, *page, "Title", "Choose a level", {0.5f, 0.0f}, {0.0f, 60.0f}, {900.0f, 100.0f}, 56, kTitleText, true);
    for (int g = 0; g < kGroups; ++g) {
        // Each title hangs under its own picture, in the top right corner, and so changes with the
        // group. The index is within range because GroupPictures returns kGroups entries.
        Label(ctx, *levels.AllGroupImages[static_cast<size_t>(g)], "GroupTitle", GroupTitle(g), {1.0f, 0.0f},
              {-20.0f, 10.0f}, {300.0f, 50.0f}, 40, Color::White(), true, engine::TextAnchor::UpperRight);
    }
    // The grid covers the same area as the maps but is their sibling, so hiding a group's picture
    // leaves the buttons in place. Made after the pictures, it is drawn over them.
    GameObject& grid = ui::CreateElement(ctx.scene, "Levels", *page, {0.5f, 0.0f}, kLevelMapAt, kLevelMapSize);
    // Pushed in index order, so AllLevelButtons[i] is the button that passes i.
    for (int i = 0; i < kLevelsPerGroup; ++i) levels.AllLevelButtons.push_back(&BuildLevelButton(ctx, grid, i));
    BuildWallet(ctx, *page, false);
}

// The mouse-look control along the start page's foot, between its corner buttons.
void BuildSensitivityControl(SceneContext& ctx, GameObject& page) {
    GameObject& strip = Picture(ctx, page, "Sensitivity", kSpriteHudChip, {0.5f, 1.0f}, {0.0f, -60.0f},
                                {760.0f, 110.0f}, kChip);
    Label(ctx, strip, "Caption", "Mouse sensitivity", {0.0f, 0.5f}, {24.0f, 0.0f}, {300.0f, 60.0f}, 34, Color::White(),
          false, engine::TextAnchor::MiddleLeft);
    // The three parts share the strip's width of 760 without touching: caption 24 to 324, slider
    // 330 to 630, value 636 to 736.
    GameObject& bar = ui::CreateElement(ctx.scene, "Slider", strip, {0.0f, 0.5f}, {330.0f, 0.0f}, {300.0f, 36.0f});
    // Added directly and not through Picture, which would turn raycastTarget off; the slider has
    // to be reached by the pointer.
    ui::AddImage(bar, kSpriteSliderTrack);
    engine::Slider& slider = bar.AddComponent<engine::Slider>();
    SensitivitySetting& setting = strip.AddComponent<SensitivitySetting>();
    setting.slider = &slider;
    setting.valueText = &Label(ctx, strip, "Value", "", {1.0f, 0.5f}, {-24.0f, 0.0f}, {100.0f, 60.0f}, 36, Color::White(),
                               true, engine::TextAnchor::MiddleRight);
    // Connected last, when slider and valueText are both set, so a change finds them ready.
    slider.onValueChanged.AddListener(&setting, &SensitivitySetting::OnSliderChanged);
}

}  // namespace

// Works for any page. The group, level and start pages each get a wallet of their own, so its
// object names repeat across the menu and a search by name should begin at one page.
GameObject& BuildWallet(SceneContext& ctx, GameObject& parent, bool atLeft) {
    // The sign of the margin follows the side, so the strip keeps 40 from whichever edge it is
    // anchored to.
    GameObject& wallet = ui::CreateElement(ctx.scene, "Wallet", parent, {atLeft ? 0.0f : 1.0f, 0.0f},
                                           {atLeft ? 40.0f : -40.0f, 40.0f}, {620.0f, 100.0f});
    struct Entry {
        const char* name;
        const char* icon;
        UIType shows;
        float x;
    };
    // Two chips of 300 with a gap of 20 fill the strip: 0 to 300 and 320 to 620. A further entry
    // would need a wider wallet.
    for (const Entry& entry : {Entry{"MenuCoins", kSpriteIconCoin, UIType::playerCoin, 0.0f},
                               Entry{"MenuScore", kSpriteIconScore, UIType::playerScore, 320.0f}}) {
        // The chip takes a suffix so that the plain name is left to the text inside it.
        GameObject& chip = Picture(ctx, wallet, std::string(entry.name) + "Chip", kSpriteHudChip, {0.0f, 0.5f},
                                   {entry.x, 0.0f}, {300.0f, 90.0f}, kChip);
        Picture(ctx, chip, "Icon", entry.icon, {0.0f, 0.5f}, {10.0f, 0.0f}, {70.0f, 70.0f});
        engine::Text& value = Label(ctx, chip, entry.name, "", {1.0f, 0.5f}, {-18.0f, 0.0f}, {200.0f, 80.0f}, 46,
                                    Color::White(), true, engine::TextAnchor::MiddleRight);
        value.gameObject().AddComponent<EventBaseText>().MyUiType = entry.shows;
    }
    return wallet;
}

void BuildMenuSelection(SceneContext& ctx) {
    panelNavigator* navigator = panelNavigator::Instance;
    // A navigator among this scene's objects takes precedence over Instance, and of several the
    // last one wins. Instance is used only when the scene holds none.
    for (const auto& object : ctx.scene.objects()) {
        if (panelNavigator* found = object->GetComponent<panelNavigator>()) navigator = found;
    }
    // Without a navigator nothing is built, not even the start page's wallet and sensitivity
    // control, which do not use it.
    if (!navigator) return;
    BuildGuestChoice(ctx, *navigator);
    BuildGroupPanel(ctx, *navigator);
    BuildLevelPanel(ctx);
    if (GameObject* start = FindPanelObject(ctx, PanelsType::start)) {
        BuildWallet(ctx, *start, true);
        BuildSensitivityControl(ctx, *start);
    }
}

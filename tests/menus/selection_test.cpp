// Choosing a group and a level in "Menu new" as the game builds it: the group panel's arrows,
// lock and shop, the level buttons' looks by their stored values, and starting the open level.
#include <optional>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "selection/group_select_panel.h"
#include "selection/level_button.h"
#include "selection/level_select_panel.h"
#include "platform/core/scene_manager.h"
#include "platform/device/permission.h"
#include "platform/data/json.h"
#include "platform/ui/text.h"
#include "scenes/game_content.h"
#include "weapons/guns_btn_in_menu.h"

namespace {

// A level progress document: group g holds `groups[g]`.
std::string Progress(const std::vector<std::vector<std::string>>& groups) {
    engine::Json all = engine::Json::array();
    for (const auto& group : groups) all.push_back(group);
    return engine::DumpJson(engine::Json{{"AllGroups", all}});
}

std::vector<std::string> Levels(const std::string& first, const std::string& rest, size_t count = 15) {
    std::vector<std::string> levels(count, rest);
    if (count > 0) levels[0] = first;
    return levels;
}

class Selection : public menu_tests::MenuTest {
protected:
    // The whole menu as the game registers it, on a fresh store: the first start writes the
    // first run's documents; the player signs in and the menu opens again on its start page.
    void OpenFullMenu(bool signedIn = true) {
        RegisterGameScenes(menu_tests::Content());
        h.engine().LoadScene("Menu new");
        h.Frame();
        if (!signedIn) return;
        LocalDB::IsLogin("1");
        h.engine().LoadScene("Menu new");
        h.Frames(2);
    }
    // The game's scene has no builder context here: panels are found through the navigator.
    engine::GameObject& Page(PanelsType kind) {
        PanelID* panel = navigator().ReturnThisPanel(kind);
        if (!panel) throw std::runtime_error("no panel " + std::string(Name(kind)));
        return panel->gameObject();
    }
    bool PageShown(PanelsType kind) { return Page(kind).activeSelf(); }
    GroupSelectPanel& groups() { return *Page(PanelsType::GroupSelectPanel).GetComponent<GroupSelectPanel>(); }
    LevelSelectPanel& levels() { return *Page(PanelsType::LevelSelectPanel).GetComponent<LevelSelectPanel>(); }
    engine::GameObject& GroupPage() { return Page(PanelsType::GroupSelectPanel); }
    // The index of the one group picture shown, or -1.
    static int PictureShown(const std::vector<engine::GameObject*>& pictures) {
        int shown = -1;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (!pictures[i]->activeSelf()) continue;
            if (shown >= 0) return -2;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    // Where the first log line holding `fragment` is.
    size_t FirstLine(std::string_view fragment) {
        const auto& lines = h.log().Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(fragment) != std::string::npos) return i;
        }
        return lines.size();
    }
    void OpenGroupPanel() {
        Press(Element(Page(PanelsType::start), "Play"));
        ASSERT_TRUE(PageShown(PanelsType::GroupSelectPanel));
    }
};

}  // namespace

TEST_F(Selection, TheArrowsBrowseTheGroupsAndKeepTheEnds) {
    OpenFullMenu();
    OpenGroupPanel();
    GroupSelectPanel& panel = groups();
    ASSERT_EQ(panel.AllGroupImages.size(), 4u);
    // Each press: the group shown, stored, its picture alone shown; only group 0 is open on a
    // fresh store, so the lock covers every other group and the select button goes.
    struct Step { const char* arrow; int group; };
    for (const Step& s : {Step{"Previous", 0}, Step{"Next", 1}, Step{"Next", 2}, Step{"Next", 3}, Step{"Next", 3},
                          Step{"Previous", 2}, Step{"Previous", 1}, Step{"Previous", 0}, Step{"Previous", 0}}) {
        Press(Element(GroupPage(), s.arrow));
        EXPECT_EQ(panel.CurrentGroup, s.group) << s.arrow;
        EXPECT_EQ(LocalDB::GroupNo(), std::to_string(s.group));
        EXPECT_EQ(PictureShown(panel.AllGroupImages), s.group);
        EXPECT_EQ(panel.LockLayer->activeSelf(), s.group != 0) << s.group;
        EXPECT_EQ(panel.selectButton->activeSelf(), s.group == 0) << s.group;
    }
    // At an end the arrow still refreshes the panel: what was changed behind its back is redone.
    panel.AllGroupImages[0]->SetActive(false);
    panel.selectButton->SetActive(false);
    Press(Element(GroupPage(), "Previous"));
    EXPECT_TRUE(panel.AllGroupImages[0]->activeSelf());
    EXPECT_TRUE(panel.selectButton->activeSelf());
}

TEST_F(Selection, TheShopFollowsTheGroupShownAndAWonGroupOpensTheNext) {
    OpenFullMenu();
    // Group 0 won whole: group 1 opens, group 2 stays closed.
    LocalDB::GroupsLevelInfo(Progress({Levels("20", "20"), Levels("0", "-1"), Levels("-1", "-1"), Levels("-1", "-1")}));
    OpenGroupPanel();
    GroupSelectPanel& panel = groups();
    ASSERT_FALSE(panel.AllGunsButton.empty());
    auto button = [&panel](gunType type) -> const GunsBtnInMenu& {
        for (const GunsBtnInMenu* b : panel.AllGunsButton) {
            if (b->Type == type) return *b;
        }
        throw std::runtime_error("no shop button for " + std::string(Name(type)));
    };
    // The shotgun's group is 1 and the AK47's 2: each comes up for sale only when its group is
    // shown and open.
    struct Step { int group; bool locked, selectable; gunState shotgun, ak47; };
    for (const Step& s : {Step{0, false, true, gunState::locked, gunState::locked},
                          Step{2, true, false, gunState::locked, gunState::locked},
                          Step{1, false, true, gunState::readyForShop, gunState::locked},
                          Step{0, false, true, gunState::readyForShop, gunState::locked}}) {
        panel.ShowThisGroupInfo(s.group);
        EXPECT_EQ(panel.LockLayer->activeSelf(), s.locked) << s.group;
        EXPECT_EQ(panel.selectButton->activeSelf(), s.selectable) << s.group;
        for (const auto& [type, state] : {std::pair{gunType::shotgun, s.shotgun}, std::pair{gunType::ak47, s.ak47}}) {
            EXPECT_EQ(button(type).LockLayer->activeSelf(), state == gunState::locked) << Name(type) << s.group;
            EXPECT_EQ(button(type).ShopLayer->activeSelf(), state == gunState::readyForShop) << Name(type) << s.group;
        }
    }
    EXPECT_EQ(button(gunType::shotgun).TextPrice->text, "250");
}

TEST_F(Selection, OpeningThePanelsSendsTheAnalyticsAndChecksTheCamera) {
    OpenFullMenu();
    // A camera the player has refused: each showing of a panel asks for it again.
    engine::Permission::cameraAccessForTests = engine::CameraAccess::Refused;
    const int cameraChecks = h.log().Count("Ask for permission");
    OpenGroupPanel();
    EXPECT_EQ(h.log().Count("MetrixTracher: playButtonclickSlug"), 1);
    EXPECT_EQ(h.log().Count("FirebaseNotificationController: ClickOnPlayButton"), 1);
    EXPECT_EQ(h.log().Count("Ask for permission"), cameraChecks + 1);
    EXPECT_LT(FirstLine("MetrixTracher: playButtonclickSlug"), FirstLine("FirebaseNotificationController: ClickOnPlayButton"));

    // The crows' group sends its own two events when its levels are shown, the others none.
    for (int group : {0, 2}) {
        LocalDB::GroupNo(std::to_string(group));
        navigator().ShowThisPanel(PanelsType::LevelSelectPanel);
        h.Frame();
        EXPECT_EQ(PictureShown(levels().AllGroupImages), group);
        EXPECT_EQ(h.log().Count("MetrixTracher: crowLevelClickSlug"), group == 2 ? 1 : 0);
        EXPECT_EQ(h.log().Count("FirebaseNotificationController: ClickOnCrowLevel"), group == 2 ? 1 : 0);
        navigator().ShowThisPanel(PanelsType::GroupSelectPanel);
        h.Frame();
    }
    EXPECT_EQ(h.log().Count("Ask for permission"), cameraChecks + 5);
    engine::Permission::cameraAccessForTests.reset();
}

TEST_F(Selection, ALevelButtonShowsItsValue) {
    OpenFullMenu();
    levelButton& button = *levels().AllLevelButtons.at(4);
    const engine::Color gold = button.GoldColor;
    const engine::Color white = engine::Color::White();
    struct Case {
        int value;
        ButtonState state;
        bool lockLayer, padlock, scoreShow;
        const char* text;
        engine::Color label;
    };
    // Each case starts from the one before, so an unchanged entry shows the previous case's.
    const Case cases[] = {
        {-1, ButtonState::lockButton, true, true, false, "5", gold},
        {0, ButtonState::openButton, false, true, false, "5", white},  // the padlock is left as it was
        {380, ButtonState::lockButton, true, false, true, "380", gold},
        {-7, ButtonState::lockButton, true, false, true, "380", gold},  // below -1: nothing changes
        {0, ButtonState::openButton, false, false, false, "5", white},
    };
    for (const Case& c : cases) {
        button.SetInfo(c.value, 4);
        EXPECT_EQ(button.buttonIndex, 4);
        EXPECT_EQ(button.buttonState, c.state) << c.value;
        EXPECT_EQ(button.LockLayer->activeSelf(), c.lockLayer) << c.value;
        EXPECT_EQ(button.lockImage->activeSelf(), c.padlock) << c.value;
        EXPECT_EQ(button.ScoreShow->activeSelf(), c.scoreShow) << c.value;
        EXPECT_EQ(button.ScoreText->text, c.text) << c.value;
        EXPECT_TRUE(button.ScoreText->gameObject().activeSelf());
        EXPECT_EQ(button.levelNumber->color, c.label) << c.value;
    }
}

TEST_F(Selection, OnlyTheOpenLevelStartsAndAShortGroupLeavesTheRestAsItWas) {
    OpenFullMenu();
    LocalDB::GroupsLevelInfo(Progress({{"120", "0", "-1"}, Levels("-1", "-1"), Levels("-1", "-1"), Levels("-1", "-1")}));
    LocalDB::GroupNo("0");
    LevelSelectPanel& panel = levels();
    panel.AllLevelButtons.at(5)->SetInfo(0, 5);  // what the button showed before
    navigator().ShowThisPanel(PanelsType::LevelSelectPanel);
    h.Frame();
    EXPECT_EQ(panel.AllLevelButtons[0]->ScoreText->text, "120");
    EXPECT_EQ(panel.AllLevelButtons[1]->buttonState, ButtonState::openButton);
    EXPECT_EQ(panel.AllLevelButtons[2]->buttonState, ButtonState::lockButton);
    EXPECT_EQ(panel.AllLevelButtons[5]->buttonState, ButtonState::openButton);  // not in the document

    // A won level and a locked one start nothing.
    for (int index : {0, 2}) {
        Press(panel.AllLevelButtons[static_cast<size_t>(index)]->gameObject());
        EXPECT_EQ(LocalDB::GamePlayLoaded(), 0) << index;
        EXPECT_EQ(LocalDB::LevelNo(), "0") << index;
    }
    // The open one does: the level is stored, the scene loads, the menu will reopen here.
    Press(panel.AllLevelButtons[1]->gameObject());
    EXPECT_EQ(LocalDB::LevelNo(), "1");
    EXPECT_EQ(LocalDB::GamePlayLoaded(), 1);
    h.Frames(5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Main");
}

TEST_F(Selection, APlayerWithoutAnAccountReachesTheLevelsByPresses) {
    OpenFullMenu(false);
    ASSERT_TRUE(PageShown(PanelsType::Guest));
    Press(Element(Page(PanelsType::Guest), "PlayWithoutAccount"));
    EXPECT_TRUE(PageShown(PanelsType::start));
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    // The coins and the total score are on the start and group pages.
    EXPECT_EQ(Element(Page(PanelsType::start), "Wallet/MenuCoinsChip/MenuCoins").GetComponent<engine::Text>()->text,
              LocalDB::PlayerCoin());
    OpenGroupPanel();
    EXPECT_EQ(Element(GroupPage(), "Wallet/MenuScoreChip/MenuScore").GetComponent<engine::Text>()->text,
              LocalDB::PlayerScore());
    Press(Element(GroupPage(), "Select"));
    EXPECT_TRUE(PageShown(PanelsType::LevelSelectPanel));
    EXPECT_EQ(levels().AllLevelButtons.at(0)->buttonState, ButtonState::openButton);
    // Back goes the way it came.
    PressBack();
    EXPECT_TRUE(PageShown(PanelsType::GroupSelectPanel));
}

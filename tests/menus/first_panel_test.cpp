// The panel the menu opens on.
#include "menus/update_panel.h"
#include "menu_fixture.h"

using menu_tests::MenuTest;

namespace {

// Checks which panels show once the menu has opened, depending on the stored sign-in, update and
// level flags. Each case calls SignedIn first, then overrides single LocalDB fields, and opens the
// menu last, since the fields decide the panel during opening.
class FirstPanel : public MenuTest {};

}  // namespace

TEST_F(FirstPanel, NobodySignedInOpensTheGuestSignIn) {
    SignedIn();
    LocalDB::IsLogin("0");
    OpenMenu();
    EXPECT_TRUE(h.log().Contains("IsLogin = 0 Login panel active"));
    EXPECT_TRUE(Shown(PanelsType::Guest));
    EXPECT_FALSE(Shown(PanelsType::start));
    EXPECT_FALSE(Shown(PanelsType::UpdatePanel));
    // The guest page is a root: the back key offers the exit.
    h.Frame();
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::ExitPanel));
}

TEST_F(FirstPanel, AKnownUpdateIsPromptedForBeforeTheSignIn) {
    struct Case {
        int force;
        bool laterShown;
    };
    // A forced update hides the Later button, so only the first case can dismiss the prompt with
    // it.
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SignedIn();
        LocalDB::IsLogin("0");
        LocalDB::AvailableUpdate(1);
        LocalDB::IsForce(c.force);
        OpenMenu();
        EXPECT_TRUE(Shown(PanelsType::UpdatePanel));
        // The prompt lies over the guest page and does not replace it.
        EXPECT_TRUE(Shown(PanelsType::Guest));
        EXPECT_EQ(Element(Panel(PanelsType::UpdatePanel), "Box/Later").activeSelf(), c.laterShown);
        h.Frame();
        if (c.laterShown) {
            Press(Element(Panel(PanelsType::UpdatePanel), "Box/Later"));
            EXPECT_FALSE(Shown(PanelsType::UpdatePanel));
        }
    }
}

TEST_F(FirstPanel, BackFromALevelOpensTheLevelPanelOtherwiseTheStartPage) {
    SignedIn();
    LocalDB::GamePlayLoaded(1);
    OpenMenu();
    EXPECT_TRUE(Shown(PanelsType::LevelSelectPanel));
    EXPECT_FALSE(Shown(PanelsType::start));
    // Opening the menu uses the flag up, so the second opening below lands on the start page.
    EXPECT_EQ(LocalDB::GamePlayLoaded(), 0);
    EXPECT_EQ(navigator().LastActivePanel, PanelsType::LevelSelectPanel);

    SignedIn();
    OpenMenu();
    EXPECT_TRUE(Shown(PanelsType::start));
    EXPECT_FALSE(Shown(PanelsType::LevelSelectPanel));
    EXPECT_FALSE(Shown(PanelsType::Guest));
}

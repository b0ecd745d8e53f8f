// The back key of the menu, pressed as a player does: overlays close first, pages go back to
// their previous panel, the root offers the exit panel, and nothing happens while the waiting
// indicator shows; the message and update panels close before anything else.
#include "hud/ui_manager.h"
#include "menus/error_panel.h"
#include "menus/main_loading.h"
#include "menus/update_panel.h"
#include "menu_fixture.h"
#include "platform/core/time.h"

using menu_tests::MenuTest;

namespace {

class BackKey : public MenuTest {
protected:
    void SetUp() override {
        SignedIn();
        OpenMenu();
        h.Frame();
    }
    engine::GameObject& Start() { return Panel(PanelsType::start); }
};

}  // namespace

TEST_F(BackKey, WalksOverlaysThenPagesThenOffersTheExit) {
    ASSERT_TRUE(Shown(PanelsType::start));

    // An overlay over the start page: the first press closes it, the page stays.
    Press(Element(Start(), "FreeCoins"));
    ASSERT_TRUE(Shown(PanelsType::ShowAds));
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ShowAds));
    EXPECT_TRUE(Shown(PanelsType::start));

    // Nothing recorded yet (the scene opened on its start page): the exit panel is offered, and
    // closed again.
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::ExitPanel));
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ExitPanel));
    EXPECT_TRUE(Shown(PanelsType::start));

    // A page goes back to its previous panel, two levels deep.
    Press(Element(Start(), "Play"));
    ASSERT_TRUE(Shown(PanelsType::GroupSelectPanel));
    EXPECT_FALSE(Shown(PanelsType::start));
    navigator().ShowThisPanel(PanelsType::LevelSelectPanel);
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::GroupSelectPanel));
    EXPECT_FALSE(Shown(PanelsType::LevelSelectPanel));
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::start));
    EXPECT_FALSE(Shown(PanelsType::GroupSelectPanel));
    EXPECT_FALSE(Shown(PanelsType::ExitPanel));
    // The recorded start page has no previous panel: the exit panel again.
    EXPECT_FALSE(h.log().Contains("This Panel don't have previos panel"));
    PressBack();
    EXPECT_TRUE(h.log().Contains("This Panel don't have previos panel"));
    EXPECT_TRUE(Shown(PanelsType::ExitPanel));
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ExitPanel));

    // The page's own back button does the same as the key.
    Press(Element(Start(), "Account"));
    Press(Element(Panel(PanelsType::Account), "Back"));
    EXPECT_TRUE(Shown(PanelsType::start));
}

TEST_F(BackKey, WaitingIndicatorBlocksItMessageAndUpdatePanelsCloseFirst) {
    Press(Element(Start(), "Play"));
    MainLoading::Instance->ShowWaiting();
    // The indicator takes every press, and the back key does nothing.
    EXPECT_FALSE(engine::EventSystem::Current().CanReach(Element(Panel(PanelsType::GroupSelectPanel), "Back")));
    PressBack();
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::GroupSelectPanel));
    EXPECT_FALSE(Shown(PanelsType::ExitPanel));
    MainLoading::Instance->Hide();

    ErrorPanel::Instance->ShowTheseErrors(Error::errors::RequestFailed);
    // The message covers the page; the key closes the message, not the page.
    EXPECT_FALSE(engine::EventSystem::Current().CanReach(Element(Panel(PanelsType::GroupSelectPanel), "Back")));
    PressBack();
    EXPECT_FALSE(ErrorPanel::Instance->IsErrorPanelActive());
    EXPECT_TRUE(Shown(PanelsType::GroupSelectPanel));

    // The update prompt closes before anything else, a forced one too.
    LocalDB::IsForce(1);
    navigator().ShowPanelOverlay(PanelsType::ShowAds);
    UpdatePanel::Instance->ShowUpdate();
    EXPECT_FALSE(Element(Panel(PanelsType::UpdatePanel), "Box/Later").activeSelf());
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::UpdatePanel));
    EXPECT_TRUE(Shown(PanelsType::ShowAds));
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ShowAds));
    PressBack();
    EXPECT_TRUE(Shown(PanelsType::start));
}

TEST_F(BackKey, SeveralOverlaysCloseFromTheRecordedOneThenInRegistryOrder) {
    // The registry lists ConfirmPanel, ShowAds, ExitPanel; they are shown in another order.
    navigator().ShowPanelOverlay(PanelsType::ConfirmPanel);
    navigator().ShowPanelOverlay(PanelsType::ShowAds);
    navigator().ShowPanelOverlay(PanelsType::ExitPanel);
    EXPECT_EQ(navigator().LastOverlayAcivePanel, PanelsType::ExitPanel);
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ExitPanel));
    // Not the one shown before it: the first shown one in the registry.
    EXPECT_EQ(navigator().LastOverlayAcivePanel, PanelsType::ConfirmPanel);
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ConfirmPanel));
    EXPECT_TRUE(Shown(PanelsType::ShowAds));
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ShowAds));
    EXPECT_EQ(navigator().LastOverlayAcivePanel, PanelsType::none);
    EXPECT_TRUE(Shown(PanelsType::start));
}

TEST_F(BackKey, AnOverlayThatClosedItselfIsNotOpenedAgain) {
    // The confirmation panel hides itself when answered, without the navigator.
    navigator().ShowPanelOverlay(PanelsType::ConfirmPanel);
    Panel(PanelsType::ConfirmPanel).SetActive(false);
    PressBack();
    EXPECT_FALSE(Shown(PanelsType::ConfirmPanel));
    EXPECT_TRUE(Shown(PanelsType::ExitPanel));  // the root's answer instead
}

TEST_F(BackKey, PagesHideEachOtherButLeaveOverlaysShown) {
    navigator().ShowPanelOverlay(PanelsType::ShowAds);
    navigator().ShowThisPanel(PanelsType::topScore);
    EXPECT_TRUE(Shown(PanelsType::topScore));
    EXPECT_TRUE(Shown(PanelsType::ShowAds));
    for (PanelsType page : {PanelsType::start, PanelsType::Guest, PanelsType::GroupSelectPanel, PanelsType::Account}) {
        EXPECT_FALSE(Shown(page)) << Name(page);
    }
    // The toggle: a shown panel hides, a hidden one shows.
    navigator().ShowPanelOverlay(&Panel(PanelsType::ShowAds));
    EXPECT_FALSE(Shown(PanelsType::ShowAds));
    navigator().ShowPanelOverlay(&Panel(PanelsType::ShowAds));
    EXPECT_TRUE(Shown(PanelsType::ShowAds));
    EXPECT_TRUE(h.log().Contains("LastPanelByActiving: ShowAds"));
    EXPECT_TRUE(h.log().Contains("LastPanelByDeactiving: ShowAds"));
    navigator().JustCloseThisPanel(PanelsType::ShowAds);
    EXPECT_FALSE(Shown(PanelsType::ShowAds));
    EXPECT_EQ(navigator().LastOverlayAcivePanel, PanelsType::none);
    // A kind that is not registered changes nothing.
    navigator().ShowPanelOverlay(PanelsType::FinishPanel);
    EXPECT_TRUE(h.log().Contains("Panel ID Object not Set in Panel ID Array!"));
    navigator().ShowThisPanel(PanelsType::FinishPanel);
    EXPECT_TRUE(Shown(PanelsType::topScore));
}

TEST_F(BackKey, NavigatorStartsTheGameAwakeAndAtFullSpeed) {
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(engine::Application::ScreenNeverSleeps());
    LocalDB::GamePlayLoaded(1);
    h.engine().SendApplicationPause(true);
    EXPECT_EQ(LocalDB::GamePlayLoaded(), 0);
    LocalDB::GamePlayLoaded(1);
    h.engine().SendApplicationPause(false);
    EXPECT_EQ(LocalDB::GamePlayLoaded(), 0);
}

// The level scene: its in-game display answers the key, and the navigator leaves it alone.
namespace {

// Stands in for the in-game display's own answer to the key: it toggles the exit panel.
class DisplayWithBackKey : public UIManager {
public:
    void Start() override {}
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            panelNavigator::Instance->ShowPanelOverlay(PanelsType::ExitPanel);
        }
    }
};

}  // namespace

TEST(LevelSceneBackKey, OnePressHasOneEffect) {
    testing_support::TempStore store;
    testing_support::EngineHarness h;
    std::unique_ptr<SceneContext> ctx;
    bool withDisplay = true;
    h.engine().RegisterScene("Main", [&](engine::Scene& scene) {
        ctx = std::make_unique<SceneContext>(SceneContext{scene, menu_tests::Content()});
        BuildMainUiRoot(*ctx);
        if (withDisplay) scene.CreateObject("UIManager").AddComponent<DisplayWithBackKey>();
    });
    h.engine().LoadScene("Main");
    h.Frame();
    engine::GameObject& exitPanel = *FindPanelObject(*ctx, PanelsType::ExitPanel);
    // Each press toggles the exit panel once: the two answers never cancel out.
    for (bool shown : {true, false, true}) {
        engine::Keyboard::Tap(engine::KeyCode::Escape);
        h.Frame();
        EXPECT_EQ(exitPanel.activeSelf(), shown);
    }
    // Without an in-game display the navigator answers the key itself.
    withDisplay = false;
    h.engine().LoadScene("Main");
    h.Frame();
    engine::Keyboard::Tap(engine::KeyCode::Escape);
    h.Frame();
    EXPECT_TRUE(FindPanelObject(*ctx, PanelsType::ExitPanel)->activeSelf());
}

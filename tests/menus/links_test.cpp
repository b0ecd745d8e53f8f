// The menus' web links: only http and https addresses reach the desktop's opener, which is
// started directly with the address (no shell); and quitting.
#include "menu_fixture.h"
#include "menus/update_panel.h"
#include "platform/core/time.h"
#include "platform/device/link_opener.h"

using menu_tests::MenuTest;

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/privacy_policy.html", true},
        {"http://localhost:8080/password/reset", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/;rm -rf ~\n", false},
        {" https://example.org", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsWebAddress(c.address), c.allowed) << c.address;
}

TEST(WebAddress, TheOpenerGetsShellCharactersPercentEncoded) {
    struct Case {
        const char* address;
        const char* handed;
    };
    // Characters with a role in an address (? = & #) pass unchanged; the others are replaced byte
    // by byte, so ';' (0x3B) becomes "%3B" and the two UTF-8 bytes C3 A9 become "%C3%A9". An
    // escape already present, such as "%20", is not encoded a second time.
    const Case cases[] = {
        {"https://example.org/privacy_policy.html?a=1&b=2#top", "https://example.org/privacy_policy.html?a=1&b=2#top"},
        {"https://example.org/a;b", "https://example.org/a%3Bb"},
        {"https://example.org/$(reboot)", "https://example.org/%24%28reboot%29"},
        {"https://example.org/`id`|cat", "https://example.org/%60id%60%7Ccat"},
        {"https://example.org/'\"<>", "https://example.org/%27%22%3C%3E"},
        {"https://example.org/caf\xc3\xa9%20ok", "https://example.org/caf%C3%A9%20ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::EncodeForOpener(c.address), c.handed) << c.address;
}

class Links : public MenuTest {
protected:
    // The sign-in is stored before the menu is built, so that the menu opens on its start page,
    // where the tests make their first press.
    void SetUp() override {
        SignedIn();
        OpenMenu();
        h.Frame();
        // A harmless program stands in for the browser; it is really started.
        opener().SetOpenerProgram("true");
    }
    engine::LinkOpener& opener() { return h.engine().System<engine::LinkOpener>(); }
};

TEST_F(Links, EachLabelOpensItsPage) {
    const std::string site = menu_tests::Content().panels.webSite;
    Press(Element(Panel(PanelsType::start), "PrivacyPolicy"));
    navigator().ShowThisPanel(PanelsType::LoginPanel);
    Press(Element(Panel(PanelsType::LoginPanel), "ForgotPassword"));
    // The update button has no fixed page: it opens the stored path, which must therefore be set
    // before the press.
    LocalDB::UpdatePath("https://example.org/featherfall/update");
    UpdatePanel::Instance->ShowUpdate();
    Press(Element(Panel(PanelsType::UpdatePanel), "Box/Update"));
    // No page belongs to this label, so it must add nothing to the list compared next. That list
    // is compared whole, which checks the order too.
    navigator().OpenThisLink("Somewhere");
    EXPECT_EQ(opener().opened(), (std::vector<std::string>{site + "/privacy_policy.html", site + "/password/reset",
                                                            "https://example.org/featherfall/update"}));
    h.Frames(5);  // the finished opener processes are collected
}

TEST_F(Links, AnythingElseIsRefusedWithALogLine) {
    for (const char* stored : {"", "javascript:alert(1)", "file:///home", "market://details?id=x"}) {
        LocalDB::UpdatePath(stored);
        // Cleared in each round, so the line found below belongs to this address and not to an
        // earlier one.
        h.log().Clear();
        navigator().OpenThisLink("UpdateButton");
        EXPECT_TRUE(h.log().Contains("Link not opened: only http and https addresses are opened")) << stored;
    }
    EXPECT_TRUE(opener().opened().empty());
    // An opener that cannot be started is a failure, not a success.
    opener().SetOpenerProgram("featherfall-no-such-opener");
    // The address itself is acceptable, so the false result comes from the program that cannot be
    // started.
    EXPECT_FALSE(engine::Device::OpenURL("https://example.org"));
    // The log still holds the refusal from the loop's last round, so a count of one means that the
    // refusal and the failed start are not both logged as errors.
    EXPECT_EQ(h.log().CountAt(engine::LogLevel::Error), 1);
    EXPECT_TRUE(opener().opened().empty());
}

TEST_F(Links, QuitFromTheExitPanelEndsTheRun) {
    Press(Element(Panel(PanelsType::start), "Exit"));
    ASSERT_TRUE(Shown(PanelsType::ExitPanel));
    // Showing the panel must not request the end by itself; only the press on Yes may.
    EXPECT_FALSE(engine::Application::QuitRequested());
    Press(Element(Panel(PanelsType::ExitPanel), "Box/Yes"));
    EXPECT_TRUE(engine::Application::QuitRequested());
}

// The account panels against a real game server on a free loopback port, used as a player
// uses them: registration confirmed from the server's maildir and followed by a login, the
// refusals in the server's own words, a wrong password, guest play, the profile and the
// password change, and sign-out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/account.h"
#include "accounts/guest.h"
#include "accounts/login.h"
#include "accounts/register.h"
#include "accounts/update_password.h"
#include "accounts_fixture.h"
#include "game_server_process.h"
#include "menus/error_panel.h"
#include "platform/device/system_info.h"
#include "platform/net/http_client.h"
#include "menus/error.h"
#include "server/level_scores.h"
#include "server/server_communications.h"
#include "scenes/game_content.h"
#include "support/run_game.h"
#include "support/temp_store.h"

using account_tests::AccountsTest;
using E = Error::errors;

namespace {

class AgainstServer : public AccountsTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        // The device's identifier lives beside the store, as in the game.
        engine::SystemInfo::Attach(store.folder());
        content = menu_tests::Content();
        UseServerAddress(content, server.origin() + "/api");
        OpenAccountsMenuOn(content);
    }
    void TearDown() override { engine::SystemInfo::Detach(); }
    void CloseMessages() {
        ErrorPanel::Instance->CloseErrorPanel();
        h.Frame();
    }
    // Steps frames until every exchange has ended (each has its own time limit).
    bool ExchangesFinish() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (ServerCommunications::ExchangesInFlight() > 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.engine().System<engine::HttpClient>().WaitForActivity(5);
            h.Frame();
        }
        h.Frame();
        return true;
    }
    std::vector<std::string> Messages() {
        return ErrorPanel::Instance->IsErrorPanelActive() ? ErrorPanel::Instance->ShownLines() : std::vector<std::string>{};
    }
    static std::vector<std::string> Texts(std::initializer_list<E> codes) {
        std::vector<std::string> texts;
        for (E code : codes) texts.push_back(Error::ErrorDescription(code));
        return texts;
    }
    void Fill(PanelsType panel, const std::vector<std::pair<const char*, std::string>>& rows) {
        for (const auto& [row, text] : rows) Enter(Field(panel, row), text);
    }
    void Send(PanelsType panel, const char* button = "Send") {
        Press(Element(Panel(panel), button));
        ASSERT_TRUE(ExchangesFinish());
    }
    void Register(const std::string& name, const std::string& email, const std::string& password) {
        CloseMessages();
        navigator().ShowThisPanel(PanelsType::registerPanel);
        h.Frame();
        Fill(PanelsType::registerPanel, {{"Username", name}, {"Email", email}, {"Mobile", "09123456789"}, {"Password", password}});
        Send(PanelsType::registerPanel);
    }
    void LogIn(const std::string& name, const std::string& password) {
        CloseMessages();
        navigator().ShowThisPanel(PanelsType::LoginPanel);
        h.Frame();
        Fill(PanelsType::LoginPanel, {{"Username", name}, {"Password", password}});
        Send(PanelsType::LoginPanel);
    }

    account_tests::GameServerProcess server;
    GameContent content;
};

}  // namespace

TEST_F(AgainstServer, ARegistrationConfirmedFromItsMailLetsThePlayerLogIn) {
    Register("Robin Hood", "Robin@Sherwood.org", "arrows123");
    EXPECT_TRUE(Shown(PanelsType::LoginPanel));
    EXPECT_EQ(Messages(), Texts({E::SuccessfullRegister, E::CheckInbox}));
    EXPECT_FALSE(LocalDB::Uuid().empty());
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    EXPECT_EQ(LocalDB::Username(), "");
    // Before the address is confirmed the server refuses, in its own words.
    LogIn("Robin Hood", "arrows123");
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("confirm"), std::string::npos);
    // The mail went to the address in lower case; its link confirms it.
    const std::vector<std::string> mails = server.Mails();
    ASSERT_FALSE(mails.empty());
    EXPECT_NE(mails.back().find("robin@sherwood.org"), std::string::npos);
    const std::string link = account_tests::LinkIn(mails.back(), server.origin() + "/email/confirm?token=");
    ASSERT_FALSE(link.empty()) << mails.back();
    EXPECT_EQ(server.Follow(link), 200);
    const std::string registeredUuid = LocalDB::Uuid();
    LogIn("Robin Hood", "arrows123");
    EXPECT_EQ(LocalDB::IsLogin(), "1");  // the progress fetch succeeded
    EXPECT_EQ(LocalDB::Username(), "Robin Hood");
    EXPECT_EQ(LocalDB::Email(), "robin@sherwood.org");
    EXPECT_EQ(LocalDB::Mobile(), "09123456789");
    EXPECT_EQ(LocalDB::PasswordCheck(), "True");
    EXPECT_EQ(LocalDB::Uuid(), registeredUuid);
    EXPECT_FALSE(LocalDB::ApiToken().empty());
    EXPECT_TRUE(Shown(PanelsType::start));
}

TEST_F(AgainstServer, AWrongPasswordAndATakenNameAreRefusedAsTheServerSays) {
    LogIn("nobody here", "whatever1");
    EXPECT_EQ(Messages(), std::vector<std::string>{"The e-mail address or password you entered was incorrect"});
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    Register("Little John", "john@sherwood.org", "quarterstaff");
    const std::string uuid = LocalDB::Uuid();
    Register("Little John", "john@sherwood.org", "quarterstaff");
    // The e-mail's texts first, then the user name's.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The email has already been taken.", "The username has already been taken."}));
    EXPECT_EQ(LocalDB::Uuid(), uuid);
    EXPECT_TRUE(Shown(PanelsType::registerPanel));
}

TEST_F(AgainstServer, AGuestSignsInByTheDeviceSetsAPasswordAndLogsInByItsName) {
    Press(Element(Panel(PanelsType::Guest), "Guest"));
    ASSERT_TRUE(ExchangesFinish());
    EXPECT_EQ(LocalDB::IsLogin(), "1");
    EXPECT_TRUE(Shown(PanelsType::start));
    EXPECT_EQ(LocalDB::PasswordCheck(), "False");
    const std::string name = LocalDB::Username();
    const std::string uuid = LocalDB::Uuid();
    EXPECT_FALSE(name.empty());
    // The progress reaches the server, as after a won level.
    LevelScores::Instance->CallSetScore(false);
    ASSERT_TRUE(ExchangesFinish());
    // The password panel asks for no current password; the new one is sent with an empty one.
    navigator().ShowThisPanel(PanelsType::Account);
    navigator().ShowPanelOverlay(PanelsType::UpdatePassword);
    h.Frame();
    EXPECT_FALSE(Field(PanelsType::UpdatePassword, "Box/CurrentPassword").gameObject().activeSelf());
    Fill(PanelsType::UpdatePassword, {{"Box/NewPassword", "feathers1"}, {"Box/ConfirmPassword", "feathers1"}});
    Send(PanelsType::UpdatePassword, "Box/Send");
    EXPECT_EQ(Messages(), Texts({E::infoRegistered}));
    EXPECT_FALSE(Shown(PanelsType::UpdatePassword));
    EXPECT_EQ(LocalDB::PasswordCheck(), "True");
    // Sign out: nothing is sent, the first-run defaults are written.
    CloseMessages();
    Press(Element(Panel(PanelsType::Account), "SignOut"));
    EXPECT_TRUE(Shown(PanelsType::LoginPanel));
    EXPECT_EQ(LocalDB::Username(), "");
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    LogIn(name, "feathers1");
    EXPECT_EQ(LocalDB::IsLogin(), "1");
    EXPECT_EQ(LocalDB::Uuid(), uuid);
}

TEST_F(AgainstServer, AProfileChangeIsStoredAndARefusedOneChangesNothing) {
    Register("Will Scarlet", "will@sherwood.org", "scarlet123");
    CloseMessages();
    navigator().ShowThisPanel(PanelsType::Guest);
    h.Frame();
    Press(Element(Panel(PanelsType::Guest), "Guest"));
    ASSERT_TRUE(ExchangesFinish());
    navigator().ShowThisPanel(PanelsType::Account);
    h.Frame();
    Fill(PanelsType::Account, {{"Email", "marian@sherwood.org"}, {"Username", "Maid Marian"}, {"Mobile", "0912 345 6789"}});
    Send(PanelsType::Account);
    EXPECT_EQ(Messages(), Texts({E::infoRegistered}));
    EXPECT_EQ(LocalDB::Username(), "Maid Marian");
    EXPECT_EQ(LocalDB::Email(), "marian@sherwood.org");
    EXPECT_EQ(LocalDB::Mobile(), "0912 345 6789");
    // Another account's address is refused in the server's words, and nothing changes.
    CloseMessages();
    Fill(PanelsType::Account, {{"Email", "will@sherwood.org"}});
    Send(PanelsType::Account);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The email has already been taken."});
    EXPECT_EQ(LocalDB::Email(), "marian@sherwood.org");
    EXPECT_EQ(LocalDB::Username(), "Maid Marian");
}

TEST(HeadlessGuest, TheRunSignsInAsAGuestBeforePlayingAndSaysSo) {
    account_tests::GameServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    auto run = [&](const std::string& address) {
        const testing_support::GameRun game = testing_support::RunGame(
            {"--headless", "--guest", "--server", address, "--data-dir", (folder / "data").string(), "--frames", "5"});
        EXPECT_EQ(game.exitCode, 0) << game.err;
        return game;
    };
    const testing_support::GameRun signedIn = run(server.origin() + "/api");
    EXPECT_EQ(engine::Json::parse(signedIn.LastLine())["signedIn"], true) << signedIn.out;
    // No server: the run says so and plays on with the progress of the device.
    std::filesystem::remove_all(folder / "data");
    const testing_support::GameRun offline = run("http://127.0.0.1:1/api");
    EXPECT_NE(offline.err.find("the guest sign-in failed"), std::string::npos) << offline.err;
    EXPECT_EQ(engine::Json::parse(offline.LastLine())["signedIn"], false) << offline.out;
    std::filesystem::remove_all(folder);
}

// The account forms against the real game server: every form the panels let through is one
// the server takes, and what it answers is stored as the panels store it. The forms are built
// by the panels from what a player typed, and posted as the game posts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account.h"
#include "accounts/guest.h"
#include "accounts/login.h"
#include "accounts/register.h"
#include "accounts/update_password.h"
#include "accounts_fixture.h"
#include "game_server_process.h"
#include "platform/data/json.h"

using account_tests::AccountsTest;

namespace {

// Has the panels build their forms from typed text, posts those forms to a server started for each
// test, and hands the reply body back to the same panel's answer handler. The checks then compare
// LocalDB and the visible panel with the reply or with what was typed. Steps inside a test build
// on each other: the long account test follows the mailed link before logging in, and its profile
// and password forms come after the login has filled LocalDB. A step left out or moved therefore
// changes what the later posts carry.
class ServerRules : public AccountsTest {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once and the test body is not run, so no test posts
        // to a server that did not start.
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        OpenAccountsMenu();
    }
    // The panel must carry a T, since the component pointer is dereferenced without a check.
    template <class T>
    T& On(PanelsType panel) {
        return *Panel(panel).GetComponent<T>();
    }
    // Types the texts into the registration panel; all of them must pass the panel's checks.
    void TypeRegistration(const std::string& name, const std::string& email, const std::string& mobile,
                          const std::string& password) {
        Register& registration = On<Register>(PanelsType::registerPanel);
        // The order must match RegisterInputs: name, email, mobile, password.
        const std::string texts[] = {name, email, mobile, password};
        for (size_t i = 0; i < 4; ++i) {
            CheckInput& field = *registration.RegisterInputs[i];
            // The dash guarantees that the real text is a change, even if the field already held
            // it, so the flags read below belong to that text.
            Enter(field, "-");
            Enter(field, texts[i]);
            // A failed assertion returns from this helper only; the calling test is marked as
            // failed but goes on with its next statement.
            ASSERT_TRUE(field._validInput && field._validLength) << texts[i] << ": " << Message(field);
        }
    }
    // The confirmation link of the last mail to the address, followed.
    void Confirm(const std::string& address) {
        std::string link;
        for (const std::string& mail : server.Mails()) {
            if (mail.find(address) != std::string::npos) {
                // There is no break, so a later mail to the same address replaces the link of an
                // earlier one. The search is case-sensitive, so callers pass the address in lower
                // case, as the mails hold it.
                link = account_tests::LinkIn(mail, server.origin() + "/email/confirm?token=");
            }
        }
        // The message checks for an empty list first because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(link.empty()) << "no confirmation mail to " << address << " in " << server.Mails().size() << " mails: "
                                   << (server.Mails().empty() ? std::string() : server.Mails().back());
        EXPECT_EQ(server.Follow(link), 200);
    }

    account_tests::GameServerProcess server;
    // Kept constant so that both guest posts describe one device; the login and profile forms use
    // it too.
    const DeviceFacts device{"Linux 6.1", "Desk 3000", "0123456789abcdef0123456789abcdef"};
};

}  // namespace

TEST_F(ServerRules, EveryRegistrationThePanelLetsThroughTheServerTakes) {
    // The first row sits on the lower limits: 3 characters of name, 11 of mobile, 8 of password.
    // The fourth takes the name to its limit of 50. The others bring in capitals, symbols, a
    // password of spaces only, a numeric mail host and text beyond ASCII.
    const struct {
        std::string name, email, mobile, password;
    } cases[] = {
        {"abc", "a@bc.de", "09123456789", "12345678"},
        {"Robin Hood", "Robin.HOOD@Sherwood.ORG", "+1 (555) 123-4567", "arrows and bows"},
        {"$@!%*?&#^_. +x", "first.last-x@mail.example.org", "abcdefghijk", "        "},
        {std::string(50, 'z'), "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD@bc.de", "0912.345.6789", std::string(50, 'p')},
        {"ip address", "ab@192.168.0.255", "0912 345 6789", "\xE2\x82\xAC\xE2\x82\xAC pass word!"},
    };
    Register& registration = On<Register>(PanelsType::registerPanel);
    for (const auto& c : cases) {
        TypeRegistration(c.name, c.email, c.mobile, c.password);
        const auto reply = server.Post("register", registration.RegisterForm());
        // Fatal, because the body of a refused request could not be parsed and stored as an
        // account below.
        ASSERT_EQ(reply.status, 200) << c.name << ": " << reply.body;
        const engine::Json answer = engine::Json::parse(reply.body);
        EXPECT_EQ(answer["status"], true) << c.name << ": " << reply.body;
        // The previous pass ended on the login panel, so the registration panel is brought back
        // before its handler gets the next reply.
        navigator().ShowThisPanel(PanelsType::registerPanel);
        registration.RegisterAnswered(reply.body);
        EXPECT_EQ(LocalDB::Uuid(), answer["uuid"].get<std::string>()) << c.name;
        EXPECT_EQ(LocalDB::ApiToken(), answer["api_token"].get<std::string>()) << c.name;
        EXPECT_TRUE(Shown(PanelsType::LoginPanel)) << c.name;
    }
    // The confirmation went to the address as sent, in lower case.
    bool lowered = false;
    for (const std::string& mail : server.Mails()) lowered = lowered || mail.find("robin.hood@sherwood.org") != std::string::npos;
    EXPECT_TRUE(lowered);
}

TEST_F(ServerRules, ALoginAfterTheConfirmationStoresTheAccountAndTheProfileAndPasswordFollow) {
    TypeRegistration("Maid Marian", "Marian@Sherwood.org", "09120000000", "roses1234");
    // The reply is not given to RegisterAnswered, so the account values checked below do not come
    // from a registration answer.
    ASSERT_EQ(server.Post("register", On<Register>(PanelsType::registerPanel).RegisterForm()).status, 200);
    Confirm("marian@sherwood.org");

    Login& login = On<Login>(PanelsType::LoginPanel);
    Enter(*login.LoginInputs[0], "Maid Marian");
    Enter(*login.LoginInputs[1], "roses1234");
    const auto reply = server.Post("login", login.LoginForm(device));
    ASSERT_EQ(reply.status, 200) << reply.body;
    login.LoginAnswered(reply.body);
    const engine::Json answer = engine::Json::parse(reply.body);
    EXPECT_EQ(LocalDB::Username(), "Maid Marian");
    EXPECT_EQ(LocalDB::Email(), "marian@sherwood.org");
    EXPECT_EQ(LocalDB::Mobile(), "09120000000");
    // The flag is stored as text, "True" here and "False" for a guest.
    EXPECT_EQ(LocalDB::PasswordCheck(), "True");
    EXPECT_EQ(LocalDB::ApiToken(), answer["api_token"].get<std::string>());
    EXPECT_EQ(LocalDB::TotalApplicationRun(), engine::JsonAsInt(answer["run"]));
    EXPECT_TRUE(Shown(PanelsType::start));

    // The profile, with the identity the login stored.
    navigator().ShowThisPanel(PanelsType::Account);
    h.Frame();
    Account& account = On<Account>(PanelsType::Account);
    EXPECT_EQ(account.EditInputs[1]->input->text(), "Maid Marian");
    // The order differs from the registration panel: here 0 is the e-mail, 1 the name and 2 the
    // mobile number.
    Enter(*account.EditInputs[0], "marian@nottingham.org");
    Enter(*account.EditInputs[2], "+44 115 000 0000");
    const auto edited = server.Post("editAccount", account.ProfileForm(device));
    ASSERT_EQ(edited.status, 200) << edited.body;
    account.ProfileAnswered(edited.body);
    EXPECT_EQ(LocalDB::Email(), "marian@nottingham.org");
    EXPECT_EQ(LocalDB::Mobile(), "+44 115 000 0000");
    EXPECT_EQ(LocalDB::IsLogin(), "1");

    // The password, with the current one asked for since the account has one.
    navigator().ShowPanelOverlay(PanelsType::UpdatePassword);
    h.Frame();
    UpdatePassword& password = On<UpdatePassword>(PanelsType::UpdatePassword);
    EXPECT_TRUE(password.PasswordInputs[0]->gameObject().activeSelf());
    Enter(*password.PasswordInputs[0], "roses1234");
    Enter(*password.PasswordInputs[1], "thorns123");
    Enter(*password.PasswordInputs[2], "thorns123");
    const auto changed = server.Post("updatePassword", password.PasswordForm());
    ASSERT_EQ(changed.status, 200) << changed.body;
    password.PasswordAnswered(changed.body);
    EXPECT_FALSE(Shown(PanelsType::UpdatePassword));
    // The new password is the one that logs in now.
    Enter(*login.LoginInputs[1], "thorns123");
    // Only the password was retyped; the form still takes the name from LoginInputs[0]. The reply
    // is not handed to LoginAnswered, as the status alone is of interest.
    EXPECT_EQ(server.Post("login", login.LoginForm(device)).status, 200);
    Enter(*login.LoginInputs[1], "roses1234");
    EXPECT_EQ(server.Post("login", login.LoginForm(device)).status, 401);
}

TEST_F(ServerRules, AGuestIsTheDeviceAndReplacesALogin) {
    // A marker value: the guest answer must leave the run count at 9, whereas a login replaces it
    // with the server's "run".
    LocalDB::TotalApplicationRun(9);
    Guest& guest = On<Guest>(PanelsType::Guest);
    const auto first = server.Post("guest", Guest::GuestForm(device));
    ASSERT_EQ(first.status, 200) << first.body;
    guest.GuestAnswered(first.body);
    const engine::Json answer = engine::Json::parse(first.body);
    EXPECT_EQ(LocalDB::IsLogin(), "1");
    EXPECT_EQ(LocalDB::PasswordCheck(), "False");
    EXPECT_FALSE(LocalDB::Username().empty());
    EXPECT_EQ(LocalDB::Uuid(), answer["uuid"].get<std::string>());
    EXPECT_EQ(LocalDB::TotalApplicationRun(), 9);
    // The same device again: the same account.
    const std::string uuid = LocalDB::Uuid();
    // The first uuid was copied beforehand, because handling this second answer may write LocalDB
    // again.
    const auto again = server.Post("guest", Guest::GuestForm(device));
    guest.GuestAnswered(again.body);
    EXPECT_EQ(LocalDB::Uuid(), uuid);
}

// The account forms around their exchange: what each panel lets through, the form it builds
// from its fields, and what each answer of the game server does to the store, the panels and
// the message panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account.h"
#include "accounts/account_answer.h"
#include "accounts/guest.h"
#include "accounts/login.h"
#include "accounts/register.h"
#include "accounts/update_password.h"
#include "accounts_fixture.h"
#include "menus/error_panel.h"
#include "menus/error.h"

using account_tests::AccountsTest;
using E = Error::errors;

namespace {

// Checks the account panels without a server: answers are handed as literal text to the panels'
// Answered methods, and forms are built directly and compared with the expected names and values.
// The requests that are submitted carry fields the panel refuses, so they end in messages. Before
// each test the Forms fixture opens the menu and puts kEarlier into LocalDB, the store that the
// panels and the tests share. Stored reads that store back as one Identity, so a single comparison
// shows both what an answer changed and what it left alone.
const DeviceFacts kDevice{"Linux 6.1", "Desk 3000", "0123456789abcdef0123456789abcdef"};

// Every identity value of the store, in one line for comparing.
struct Identity {
    std::string isLogin, apiToken, uuid, username, email, mobile, passwordCheck, playerScore;
    int run = 0;
    // Compares every member, so a new one joins the comparison by itself, but it has to be added
    // to Stored, Store and the printing operator by hand.
    bool operator==(const Identity&) const = default;
};
// GoogleTest uses this to print both sides of a failed comparison as readable values.
std::ostream& operator<<(std::ostream& out, const Identity& i) {
    return out << "{" << i.isLogin << "," << i.apiToken << "," << i.uuid << "," << i.username << "," << i.email << ","
               << i.mobile << "," << i.passwordCheck << "," << i.playerScore << "," << i.run << "}";
}
// The values fill Identity by position. The first eight are all strings, so two of them in the
// wrong order would still compile.
Identity Stored() {
    return {LocalDB::IsLogin(), LocalDB::ApiToken(),      LocalDB::Uuid(),        LocalDB::Username(), LocalDB::Email(),
            LocalDB::Mobile(),  LocalDB::PasswordCheck(), LocalDB::PlayerScore(), LocalDB::TotalApplicationRun()};
}
// The LocalDB functions write when given an argument and read without one.
void Store(const Identity& i) {
    LocalDB::IsLogin(i.isLogin);
    LocalDB::ApiToken(i.apiToken);
    LocalDB::Uuid(i.uuid);
    LocalDB::Username(i.username);
    LocalDB::Email(i.email);
    LocalDB::Mobile(i.mobile);
    LocalDB::PasswordCheck(i.passwordCheck);
    LocalDB::PlayerScore(i.playerScore);
    LocalDB::TotalApplicationRun(i.run);
}

// The token, uuid, name, address, mobile and run count differ from those in the login answers
// below, so a value that an answer failed to replace shows up in the comparison.
const Identity kEarlier{"0", "old-token", "old-uuid", "old name", "old@mail.org", "09120000000", "True", "40", 7};

class Forms : public AccountsTest {
protected:
    // The store is filled after the menu has opened, so kEarlier replaces whatever the opening may
    // have written.
    void SetUp() override {
        OpenAccountsMenu();
        Store(kEarlier);
    }
    // Finds the form component on a panel. A missing one throws, which fails the test with a
    // message instead of letting it go on with a null pointer.
    template <class T>
    T& On(PanelsType panel) {
        T* component = Panel(panel).GetComponent<T>();
        if (!component) throw std::runtime_error("the panel lacks its form");
        return *component;
    }
    // Messages() returns whatever the open panel shows, so tests close it between steps to keep
    // the lines of an earlier step out of the next comparison.
    void CloseMessages() { ErrorPanel::Instance->CloseErrorPanel(); }
};

}  // namespace

// These conversions explain the stored values in the tests below: booleans become "True" and
// "False", a null becomes the word "null", and a missing member becomes the empty text. It needs
// no menu, so it does not use the fixture.
TEST(AccountAnswer, MembersReadAsTheStoreKeepsThem) {
    const engine::Json answer = engine::Json::parse(
        R"({"s":"Robin","n":250,"f":1.5,"t":true,"F":false,"z":null,"o":{"a":1},"e":""})");
    const struct {
        const char* member;
        const char* text;
    } cases[] = {{"s", "Robin"}, {"n", "250"}, {"f", "1.5"},     {"t", "True"}, {"F", "False"},
                 {"z", "null"},  {"e", ""},    {"missing", ""}, {"o", R"({"a":1})"}};
    for (const auto& c : cases) EXPECT_EQ(AnswerText(answer, c.member), c.text) << c.member;
    // The status may come as a boolean, as text or as the number 1. An object without the member
    // counts as a no.
    for (const char* yes : {R"({"status":true})", R"({"status":"True"})", R"({"status":"true"})", R"({"status":1})"}) {
        EXPECT_TRUE(StatusIsTrue(engine::Json::parse(yes))) << yes;
    }
    for (const char* no : {R"({"status":false})", R"({"status":"yes"})", R"({"status":0})", R"({"status":null})", R"({})"}) {
        EXPECT_FALSE(StatusIsTrue(engine::Json::parse(no))) << no;
    }
    // Case is ignored, but blanks are not trimmed, so a leading space makes the text something
    // else.
    EXPECT_TRUE(ReadsAsTrue("tRuE"));
    EXPECT_FALSE(ReadsAsTrue(" True"));
    EXPECT_FALSE(ReadsAsTrue(""));
}

TEST_F(Forms, LoginLetsOnlyValidFieldsThroughAndSendsThemWithTheDevice) {
    Login& login = On<Login>(PanelsType::LoginPanel);
    // An assertion that ends the test, because the lines below index into the list.
    ASSERT_EQ(login.LoginInputs.size(), 2u);
    // Never judged, too short, then both valid.
    login.LoginRequest();
    EXPECT_EQ(Messages(), Texts({E::FillAllFields}));
    CloseMessages();
    Enter(*login.LoginInputs[0], "robin");
    Enter(*login.LoginInputs[1], "short");
    login.LoginRequest();
    EXPECT_EQ(Messages(), Texts({E::FillAllFields}));
    // A refused request must leave the store untouched.
    EXPECT_EQ(Stored(), kEarlier);
    // Only the password is entered again; the name from the step before is still in its field. The
    // form is then built directly rather than through LoginRequest, so no exchange starts.
    Enter(*login.LoginInputs[1], "long secret");
    EXPECT_EQ(login.LoginForm(kDevice), (AccountForm{{"username", "robin"},
                                                     {"password", "long secret"},
                                                     {"operatingSystem", "Linux 6.1"},
                                                     {"deviceModel", "Desk 3000"},
                                                     {"deviceUniqueIdentifier", kDevice.deviceUniqueIdentifier}}));
}

TEST_F(Forms, ALoginAnswerStoresTheIdentityAndOpensTheStartPage) {
    Login& login = On<Login>(PanelsType::LoginPanel);
    // An unfinished object: it ends in a comma, and each case appends its remaining members and
    // the closing brace.
    const std::string full = R"({"api_token":"t1","uuid":"u1","username":"robin","email":"r@bc.de",)";
    const struct {
        std::string answer;
        Identity stored;
    } cases[] = {
        {full + R"("mobile":"09121111111","passwordCheck":true,"totalScore":380,"run":"12"})",
         {"0", "t1", "u1", "robin", "r@bc.de", "09121111111", "True", "380", 12}},
        // No "mobile": the empty text; "run" missing: 0.
        {full + R"("passwordCheck":"True","totalScore":"5"})", {"0", "t1", "u1", "robin", "r@bc.de", "", "True", "5", 0}},
        // "mobile" null: the text "null"; "run" a number; "run" no number reads as 0.
        {full + R"("mobile":null,"passwordCheck":false,"totalScore":0,"run":3})",
         {"0", "t1", "u1", "robin", "r@bc.de", "null", "False", "0", 3}},
        {full + R"("mobile":"","passwordCheck":false,"totalScore":0,"run":"many"})",
         {"0", "t1", "u1", "robin", "r@bc.de", "", "False", "0", 0}},
    };
    for (const auto& c : cases) {
        // An answer replaces the identity and leaves the login panel, so each case puts both back
        // first. Without this, a value stored by one case could pass for the work of the next.
        Store(kEarlier);
        navigator().ShowThisPanel(PanelsType::LoginPanel);
        login.LoginAnswered(c.answer);
        // The login is complete only once the progress has been fetched.
        EXPECT_EQ(Stored(), c.stored) << c.answer;
        EXPECT_TRUE(Shown(PanelsType::start)) << c.answer;
        EXPECT_FALSE(Shown(PanelsType::LoginPanel)) << c.answer;
    }
}

TEST_F(Forms, ALoginWithoutAnAnswerSignsNobodyInAndABrokenOneStoresNothing) {
    Login& login = On<Login>(PanelsType::LoginPanel);
    Identity expected = kEarlier;
    expected.isLogin = "0";
    // The last two are valid JSON but no objects, and count as broken just like text that does not
    // parse.
    for (const char* answer : {"", "not json", "[1,2]", "\"text\""}) {
        Store(kEarlier);
        // kEarlier is already signed out, so the store is set to signed in first. Otherwise the
        // expected "0" would not show that the failed login cleared it.
        LocalDB::IsLogin("1");
        navigator().ShowThisPanel(PanelsType::LoginPanel);
        // Removes the Server500 line of the previous round.
        CloseMessages();
        login.LoginAnswered(answer);
        EXPECT_EQ(Stored(), expected) << answer;
        EXPECT_TRUE(Shown(PanelsType::LoginPanel)) << answer;
        // An absent answer has been explained by the connection already; a broken one is said.
        EXPECT_EQ(Messages(), std::string(answer).empty() ? std::vector<std::string>{} : Texts({E::Server500})) << answer;
    }
}

TEST_F(Forms, AGuestReplacesEveryIdentityValueButTheRunCount) {
    Guest& guest = On<Guest>(PanelsType::Guest);
    EXPECT_EQ(Guest::GuestForm(kDevice), (AccountForm{{"operatingSystem", "Linux 6.1"},
                                                      {"deviceModel", "Desk 3000"},
                                                      {"deviceUniqueIdentifier", kDevice.deviceUniqueIdentifier}}));
    // The guest panel is open without being asked for, as the check after this one confirms. An
    // empty answer keeps it open and stores nothing.
    guest.GuestAnswered("");
    EXPECT_EQ(Stored(), kEarlier);
    EXPECT_TRUE(Shown(PanelsType::Guest));
    guest.GuestAnswered(R"({"api_token":"g","uuid":"gu","username":"guest-81","email":null,"totalScore":0,)"
                        R"("passwordCheck":false,"run":99})");
    // Unlike a login, a guest is signed in at once, so isLogin becomes "1". The null address is
    // stored as "null", the missing mobile clears the earlier number, and the answer's run of 99
    // is ignored in favour of the stored 7.
    EXPECT_EQ(Stored(), (Identity{"1", "g", "gu", "guest-81", "null", "", "False", "0", kEarlier.run}));
    EXPECT_TRUE(Shown(PanelsType::start));
    EXPECT_FALSE(Shown(PanelsType::Guest));
}

TEST_F(Forms, RegistrationSendsTheAddressInLowerCaseOnlyWhenEveryFieldIsValid) {
    Register& registration = On<Register>(PanelsType::registerPanel);
    ASSERT_EQ(registration.RegisterInputs.size(), 4u);
    Enter(*registration.RegisterInputs[0], "Robin Hood");
    Enter(*registration.RegisterInputs[1], "Robin.HOOD@Sherwood.ORG");
    // The blanks are accepted by the field and travel as typed, as the form below shows.
    Enter(*registration.RegisterInputs[2], "0912 345 6789");
    Enter(*registration.RegisterInputs[3], "1234567");  // one too short
    registration.RegisterRequest();
    // Nothing beyond the fields' own verdicts.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The refusal appears beside the field itself, whereas the login panel answers with
    // FillAllFields in the message panel.
    EXPECT_EQ(Message(*registration.RegisterInputs[3]), "Input Feild has to be at least 8 characters");
    Enter(*registration.RegisterInputs[3], "12345678");
    EXPECT_EQ(registration.RegisterForm(), (AccountForm{{"username", "Robin Hood"},
                                                        {"email", "robin.hood@sherwood.org"},
                                                        {"mobile", "0912 345 6789"},
                                                        {"password", "12345678"}}));
    // The first two bytes are one UTF-8 letter outside ASCII and stay as they are, while the ASCII
    // letters change. In the literal, the escape ends at the M because M is no hexadecimal digit;
    // a letter from A to F there would become part of it.
    EXPECT_EQ(LowerCaseAscii("\xC3\x89MILE@X.DE"), "\xC3\x89mile@x.de");
}

TEST_F(Forms, ARegistrationAnswerKeepsTheNewIdentityAndSendsThePlayerToLogin) {
    Register& registration = On<Register>(PanelsType::registerPanel);
    navigator().ShowThisPanel(PanelsType::registerPanel);
    // Nothing happens without an answer, or when the answer does not say yes.
    for (const char* answer : {"", R"({"status":false,"uuid":"x","api_token":"y"})", R"({"uuid":"x"})"}) {
        registration.RegisterAnswered(answer);
        // The second answer carries both identity values with a false status and the third has no
        // status at all, so this shows that the status is checked before anything is stored.
        EXPECT_EQ(Stored(), kEarlier) << answer;
        EXPECT_TRUE(Shown(PanelsType::registerPanel)) << answer;
        EXPECT_EQ(Messages(), std::vector<std::string>{}) << answer;
    }
    registration.RegisterAnswered(R"({"status":true,"uuid":"new-uuid","api_token":"new-token"})");
    Identity expected = kEarlier;
    expected.uuid = "new-uuid";
    expected.apiToken = "new-token";
    EXPECT_EQ(Stored(), expected);  // not signed in: the rest waits for a login
    EXPECT_TRUE(Shown(PanelsType::LoginPanel));
    // The message panel holds both lines together, in this order.
    EXPECT_EQ(Messages(), Texts({E::SuccessfullRegister, E::CheckInbox}));
    // A null or missing identity value leaves the stored one.
    registration.RegisterAnswered(R"({"status":"True","uuid":null})");
    // Registration skips a null, while the login stores it as the text "null". This answer lacks
    // the token altogether, and the stored one stays too.
    EXPECT_EQ(Stored(), expected);
    // A login right after overwrites both with its own answer.
    On<Login>(PanelsType::LoginPanel).LoginAnswered(R"({"api_token":"login-token","uuid":"login-uuid"})");
    EXPECT_EQ(LocalDB::Uuid(), "login-uuid");
    EXPECT_EQ(LocalDB::ApiToken(), "login-token");
}

TEST_F(Forms, TheProfileSendsItsFieldsWithTheStoredIdentityAndStoresTheAnswer) {
    SignedIn();
    // Written after SignedIn so that these values are the ones the profile opens with.
    Store(Identity{"1", "tok", "uid", "robin", "", "", "True", "10", 2});
    navigator().ShowThisPanel(PanelsType::Account);
    h.Frame();
    Account& account = On<Account>(PanelsType::Account);
    // The stored address is empty, so the e-mail field is not valid yet.
    account.UpdateProfileInvoker();
    EXPECT_EQ(Messages(), Texts({E::FillAllFields}));
    CloseMessages();
    // Field 1 is not typed into: it already holds "robin" from the store, which is why the form
    // below has a username.
    Enter(*account.EditInputs[0], "robin@bc.de");
    Enter(*account.EditInputs[2], "09123456789");
    // Only the first three entries come from the fields. The device facts are passed in, and uuid
    // and api_token are read from the store.
    EXPECT_EQ(account.ProfileForm(kDevice), (AccountForm{{"email", "robin@bc.de"},
                                                         {"username", "robin"},
                                                         {"mobile", "09123456789"},
                                                         {"operatingSystem", "Linux 6.1"},
                                                         {"deviceModel", "Desk 3000"},
                                                         {"deviceUniqueIdentifier", kDevice.deviceUniqueIdentifier},
                                                         {"uuid", "uid"},
                                                         {"api_token", "tok"}}));
    account.ProfileAnswered("");
    EXPECT_EQ(Stored(), (Identity{"1", "tok", "uid", "robin", "", "", "True", "10", 2}));
    // Signed out on purpose: the "1" expected below then proves that the answer itself signs the
    // player in.
    LocalDB::IsLogin("0");
    // Any answer counts; "status" is not looked at.
    account.ProfileAnswered(R"({"status":false,"api_token":"t2","uuid":"u2","username":"rob","email":"rob@bc.de",)"
                            R"("mobile":null,"totalScore":12,"passwordCheck":true})");
    // The answer has no run count, so the stored 2 remains.
    EXPECT_EQ(Stored(), (Identity{"1", "t2", "u2", "rob", "rob@bc.de", "null", "True", "12", 2}));
    EXPECT_EQ(Messages(), Texts({E::infoRegistered}));
    // The next time the profile opens, the mobile field shows what was stored.
    navigator().ShowThisPanel(PanelsType::start);
    navigator().ShowThisPanel(PanelsType::Account);
    h.Frame();
    // The null of the answer has become ordinary text on its way through the store, so the field
    // shows the word.
    EXPECT_EQ(account.EditInputs[2]->input->text(), "null");
    EXPECT_EQ(account.EditInputs[1]->input->text(), "rob");
}

TEST_F(Forms, ThePasswordPanelChecksOnSubmissionAndSendsTheCurrentPasswordEvenWhenHidden) {
    SignedIn();
    // The "False" is the password check, which makes this an account without a password. The panel
    // hides the field for the current password because of it.
    Store(Identity{"1", "tok", "uid", "guest-1", "", "", "False", "0", 1});
    navigator().ShowThisPanel(PanelsType::Account);
    // An overlay opens on top of the profile instead of replacing it.
    navigator().ShowPanelOverlay(PanelsType::UpdatePassword);
    h.Frame();
    UpdatePassword& password = On<UpdatePassword>(PanelsType::UpdatePassword);
    ASSERT_EQ(password.PasswordInputs.size(), 3u);
    EXPECT_FALSE(password.PasswordInputs[0]->gameObject().activeSelf());
    const struct {
        const char* fresh;
        const char* confirm;
        std::vector<std::string> shown;
    } cases[] = {
        // Thirteen characters: only the one request, not the reasons.
        {"abcdefghijklm", "abcdefghijklm", Texts({E::FillAllFields})},
        {"abc def", "abc def", Texts({E::FillAllFields})},
        {"abcdef", "", Texts({E::FillAllFields})},
        // Six letters each, one letter apart.
        {"abcdef", "abcdeg", Texts({E::passwordNotMatch})},
    };
    // The third case has two different texts, yet asks for the fields to be filled. Validity is
    // therefore judged before equality, and passwordNotMatch needs two valid passwords, as in the
    // last case.
    for (const auto& c : cases) {
        CloseMessages();
        Enter(*password.PasswordInputs[1], c.fresh);
        Enter(*password.PasswordInputs[2], c.confirm);
        password.UpdatePassInvoker();
        EXPECT_EQ(Messages(), c.shown) << c.fresh << " / " << c.confirm;
    }
    // Without a password the current one is not judged, and travels empty.
    Enter(*password.PasswordInputs[1], "abcdef");
    Enter(*password.PasswordInputs[2], "abcdef");
    // The hidden field still contributes its entry, so the form has the same names whether or not
    // there is a password.
    EXPECT_EQ(password.PasswordForm(), (AccountForm{{"currentPassword", ""},
                                                    {"newPassword", "abcdef"},
                                                    {"confirmPassword", "abcdef"},
                                                    {"uuid", "uid"},
                                                    {"api_token", "tok"}}));
    // With one, a current password that ValidPass refuses stops the change.
    LocalDB::PasswordCheck("True");
    // The two new passwords still hold "abcdef" and match, so the refusal can come only from the
    // current one. The panel is not reopened: the changed value in the store counts at the next
    // submission.
    Enter(*password.PasswordInputs[0], "");
    CloseMessages();
    password.UpdatePassInvoker();
    EXPECT_EQ(Messages(), Texts({E::FillAllFields}));
}

TEST_F(Forms, APasswordAnswerStoresTheIdentityButNotTheMobileAndClosesThePanel) {
    SignedIn();
    Store(Identity{"1", "tok", "uid", "robin", "r@bc.de", "0912", "False", "3", 1});
    navigator().ShowThisPanel(PanelsType::Account);
    navigator().ShowPanelOverlay(PanelsType::UpdatePassword);
    h.Frame();
    UpdatePassword& password = On<UpdatePassword>(PanelsType::UpdatePassword);
    password.PasswordAnswered("");
    EXPECT_TRUE(Shown(PanelsType::UpdatePassword));
    // The "0" has to survive the answer below: changing a password does not write isLogin, whereas
    // the profile answer sets it to "1".
    LocalDB::IsLogin("0");
    password.PasswordAnswered(R"({"api_token":"t9","uuid":"u9","username":"robin","email":"r@bc.de","mobile":"x",)"
                              R"("totalScore":3,"passwordCheck":true})");
    // The answer's mobile "x" is passed over and "0912" stays, as does the run count, which the
    // answer does not mention.
    EXPECT_EQ(Stored(), (Identity{"0", "t9", "u9", "robin", "r@bc.de", "0912", "True", "3", 1}));
    EXPECT_EQ(Messages(), Texts({E::infoRegistered}));
    EXPECT_FALSE(Shown(PanelsType::UpdatePassword));
    // Closing the overlay leaves the profile below it open.
    EXPECT_TRUE(Shown(PanelsType::Account));
}

// The account panels against a real game server on a free loopback port, used as a player
// uses them: registration confirmed from the server's maildir and followed by a login, the
// refusals in the server's own words, a wrong password, guest play, the profile and the
// password change, and sign-out.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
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
#include "menus/save_notice.h"
#include "platform/device/system_info.h"
#include "platform/net/http_client.h"
#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "save/budget_vfs.h"
#include "menus/error.h"
#include "server/level_scores.h"
#include "server/server_communications.h"
#include "scenes/game_content.h"
#include "support/run_game.h"
#include "support/temp_store.h"

using account_tests::AccountsTest;
using E = Error::errors;

namespace {

// googletest builds a new fixture for each test, so each one gets a server process of its own and
// no account or mail carries over. Tests act through the panels where the player's path matters,
// and through server.Post where the device must not notice what happens.
class AgainstServer : public AccountsTest {
protected:
    // The order matters: the server has to run before its origin, with the port, is known, and the
    // address has to be in the content before the menu is opened on it. If the start fails, the
    // assertion leaves SetUp and googletest skips the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        // The device's identifier lives beside the store, as in the game.
        engine::SystemInfo::Attach(store.folder());
        content = menu_tests::Content();
        UseServerAddress(content, server.origin() + "/api");
        OpenAccountsMenuOn(content);
    }
    // The identifier is attached through a static call and would outlast the fixture. googletest
    // runs TearDown even after a failed SetUp, so this can also run when nothing was attached.
    void TearDown() override { engine::SystemInfo::Detach(); }
    // Called before a new step so that Messages() afterwards holds the texts of that step alone;
    // the tests compare whole lists.
    void CloseMessages() {
        ErrorPanel::Instance->CloseErrorPanel();
        h.Frame();
    }
    // Steps frames until every exchange has ended (each has its own time limit, of at most 30 s).
    bool ExchangesFinish() {
        // Sixty seconds leave room for two exchanges of the longest duration, one after the other.
        // The steady clock keeps the limit right when the system time is changed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ServerCommunications::ExchangesInFlight() > 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Waits inside the client for network activity instead of spinning through frames.
            h.engine().System<engine::HttpClient>().WaitForActivity(5);
            h.Frame();
        }
        // One more frame after the count has reached zero, so that what the last answer changed
        // can show on the panels before a test looks at them.
        h.Frame();
        return true;
    }
    // Fields are filled in the order of the rows, and each name is a path below the panel, such as
    // "Username" or "Box/NewPassword".
    void Fill(PanelsType panel, const std::vector<std::pair<const char*, std::string>>& rows) {
        for (const auto& [row, text] : rows) Enter(Field(panel, row), text);
    }
    // The assertion ends only this helper, so a caller runs on after a timeout, with the test
    // already marked as failed. An exchange started by the last answer needs a further
    // AllExchangesFinish.
    void Send(PanelsType panel, const char* button = "Send") {
        Press(Element(Panel(panel), button));
        ASSERT_TRUE(ExchangesFinish());
    }
    // Works from whatever page is open, because it shows the panel itself. Every account gets the
    // same mobile number, and the tests still expect registrations under different names to
    // succeed.
    void Register(const std::string& name, const std::string& email, const std::string& password) {
        CloseMessages();
        navigator().ShowThisPanel(PanelsType::registerPanel);
        h.Frame();
        Fill(PanelsType::registerPanel, {{"Username", name}, {"Email", email}, {"Mobile", "09123456789"}, {"Password", password}});
        Send(PanelsType::registerPanel);
    }
    // Returns once the exchanges have ended, whether the login was accepted or refused; the caller
    // tells the two apart by LocalDB::IsLogin() and Messages().
    void LogIn(const std::string& name, const std::string& password) {
        CloseMessages();
        navigator().ShowThisPanel(PanelsType::LoginPanel);
        h.Frame();
        Fill(PanelsType::LoginPanel, {{"Username", name}, {"Password", password}});
        Send(PanelsType::LoginPanel);
    }

    // Steps until every exchange has ended, also one that an answer started (the upload that
    // follows a download).
    bool AllExchangesFinish() { return ExchangesFinish() && ExchangesFinish(); }
    // Asks for the download directly, without a sign-in before it, and waits twice because an
    // upload may follow the answer.
    void Fetch() {
        LevelScores::Instance->GetLevelInfo();
        ASSERT_TRUE(AllExchangesFinish());
    }
    // What a download may change, and the sign-in it completes.
    struct Progress {
        // Everything is kept as the text LocalDB returns, and the defaulted comparison is exact.
        // Levels and guns therefore have to match letter for letter here, while ExpectServerHolds
        // compares them as parsed JSON.
        std::string level, group, levels, coin, guns, login;
        bool operator==(const Progress&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Progress& p) {
            return out << "level " << p.level << ", group " << p.group << ", coins " << p.coin << ", signed in "
                       << p.login << ", levels " << p.levels << ", guns " << p.guns;
        }
    };
    static Progress Local() {
        // The values have to follow the order in which the members are declared: level, group,
        // levels, coin, guns, login. All six are strings, so a swapped pair would still compile.
        return {LocalDB::LevelNo(), LocalDB::GroupNo(), LocalDB::GroupsLevelInfo(), LocalDB::PlayerCoin(),
                LocalDB::GunsInfo(), LocalDB::IsLogin()};
    }
    static void Write(const Progress& p) {
        // The group must exist before the first setter runs, so that the six values are committed
        // together and a test never starts from a mixture of old and new ones.
        engine::StoreGroup group;
        LocalDB::LevelNo(p.level);
        LocalDB::GroupNo(p.group);
        LocalDB::GroupsLevelInfo(p.levels);
        LocalDB::PlayerCoin(p.coin);
        LocalDB::GunsInfo(p.guns);
        LocalDB::IsLogin(p.login);
        ASSERT_TRUE(group.Commit());
    }
    // Progress made on this device without an account: a level won, coins, a gun's rounds.
    static void PlayWithoutAnAccount(int level, const std::string& coin, const std::string& rounds) {
        // Level numbers count from 0 within group 0. Winning level 0 makes level 1 the current
        // one, so LevelNo becomes "1".
        ASSERT_TRUE(LocalDB::RecordWin(0, level, "120"));
        LocalDB::LevelNo(std::to_string(level + 1));
        ASSERT_TRUE(LocalDB::SetPlayerCoin(coin));
        engine::Json guns = engine::Json::parse(LocalDB::GunsInfo());
        // Only the first gun's rounds change, and they are written as a string. The rest of the
        // stored document goes back as it was read.
        guns["AllGuns"][0]["defaultAmmo"] = rounds;
        LocalDB::GunsInfo(engine::DumpJson(guns));
    }
    // The progress the server holds for the signed-in account.
    void ExpectServerHolds(const Progress& p) {
        // Asks the server directly with the stored identity, so the check does not run the game's
        // own download, which could change the very progress being compared.
        const auto reply = server.Post("levelScores", {{"uuid", LocalDB::Uuid()}, {"api_token", LocalDB::ApiToken()}});
        const std::optional<engine::Json> held = engine::ParseJson(reply.body);
        ASSERT_TRUE(held && held->is_object()) << reply.body;
        // Ends the check here when the request was refused, before the progress fields are read
        // from an answer of another form.
        ASSERT_EQ((*held)["status"], true) << reply.body;
        // dump() turns the number 1 into the text 1, which equals the stored "1". A JSON string
        // would keep its quotes and fail the comparison, so this also checks that the server sends
        // numbers.
        EXPECT_EQ((*held)["currentLevelIndex"].dump(), p.level);
        EXPECT_EQ((*held)["currentGroupIndex"].dump(), p.group);
        EXPECT_EQ((*held)["playerCoin"].dump(), p.coin);
        // Levels and guns arrive as JSON text inside the JSON answer. Both sides are parsed, so
        // spacing and the order of keys make no difference.
        EXPECT_EQ(engine::ParseJson((*held)["levelScores"].get<std::string>()), engine::ParseJson(p.levels));
        EXPECT_EQ(engine::ParseJson((*held)["gunInfo"].get<std::string>()), engine::ParseJson(p.guns));
    }

    account_tests::GameServerProcess server;
    GameContent content;
};

// The menu's store reopened on a disk that fills up at a chosen write: the n-th write (counted
// from Arm) and every one after it fail as on a full disk.
class FillingStore {
public:
    // Takes the place of the fixture's store for as long as it lives. The usual store is closed
    // first, so the folder is not open twice, and the same data is then opened through the file
    // layer that can run out of room.
    explicit FillingStore(testing_support::TempStore& usual) : usual_(usual) {
        save_tests::RegisterBudgetVfs();
        // -1 lifts the limit and 0 leaves no room at all. It is lifted before opening, so a limit
        // left by an earlier try cannot make the opening fail.
        save_tests::SetWriteBudget(-1);
        usual_.Close();
        engine::StoreOptions options;
        options.vfs = save_tests::kBudgetVfs;
        // The hook runs ahead of the write it counts, so the chosen write itself already finds the
        // disk full. With failAt 3, writes 1 and 2 go through and the third sets the budget to 0,
        // which stays until the next Arm. The hook holds this object's address, so the object must
        // not outlive its place in memory or be moved.
        options.beforeWrite = [this] {
            if (++writes_ == failAt_) save_tests::SetWriteBudget(0);
        };
        engine::StoreOpening opening = engine::KeyValueStore::Open(usual_.folder(), options);
        if (!opening.store) throw std::runtime_error(opening.error);
        store_ = std::move(opening.store);
        engine::PlayerPrefs::Attach(store_.get());
    }
    // The limit goes first, so closing the store can still write. PlayerPrefs lets go of the store
    // before it is destroyed, and the usual store is reopened last, when the folder is free again.
    ~FillingStore() {
        save_tests::SetWriteBudget(-1);
        engine::PlayerPrefs::Detach();
        store_.reset();
        usual_.Reopen();
    }
    // Counts from here; 0: no write fails.
    void Arm(int failAt) {
        // Lifting the limit here makes Arm(0) end a full disk as well as reset the count. Since
        // counting starts at 1, a failAt of 0 is never reached.
        save_tests::SetWriteBudget(-1);
        writes_ = 0;
        failAt_ = failAt;
    }
    // Counts attempts since the last Arm, the failed ones included, because the hook counts before
    // the write takes place.
    int Writes() const { return writes_; }

private:
    testing_support::TempStore& usual_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::atomic<int> writes_{0};
    std::atomic<int> failAt_{0};
};

}  // namespace

TEST_F(AgainstServer, ARegistrationConfirmedFromItsMailLetsThePlayerLogIn) {
    Register("Robin Hood", "Robin@Sherwood.org", "arrows123");
    EXPECT_TRUE(Shown(PanelsType::LoginPanel));
    EXPECT_EQ(Messages(), Texts({E::SuccessfullRegister, E::CheckInbox}));
    // Registration stores the identifier the server gave but does not sign in: the login flag
    // stays "0" and the user name stays empty until a login succeeds.
    EXPECT_FALSE(LocalDB::Uuid().empty());
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    EXPECT_EQ(LocalDB::Username(), "");
    // Before the address is confirmed the server refuses, in its own words.
    LogIn("Robin Hood", "arrows123");
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    // LogIn closed the two texts of the registration, so the refusal has to be the only message.
    // Just the word "confirm" is looked for, not the whole sentence.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("confirm"), std::string::npos);
    // The mail went to the address in lower case; its link confirms it.
    const std::vector<std::string> mails = server.Mails();
    ASSERT_FALSE(mails.empty());
    EXPECT_NE(mails.back().find("robin@sherwood.org"), std::string::npos);
    // The prefix carries this server's own address and port, so a link to any other place is not
    // found and leaves the string empty.
    const std::string link = account_tests::LinkIn(mails.back(), server.origin() + "/email/confirm?token=");
    ASSERT_FALSE(link.empty()) << mails.back();
    EXPECT_EQ(server.Follow(link), 200);
    // Kept for the comparison after the login, which has to return the identifier handed out at
    // registration.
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
    // Nobody is registered on this fresh server. The password has nine characters, above the
    // form's minimum of eight, so the refusal comes from the server and not from the field.
    LogIn("nobody here", "whatever1");
    EXPECT_EQ(Messages(), std::vector<std::string>{"The e-mail address or password you entered was incorrect"});
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    Register("Little John", "john@sherwood.org", "quarterstaff");
    const std::string uuid = LocalDB::Uuid();
    Register("Little John", "john@sherwood.org", "quarterstaff");
    // The e-mail's texts first, then the user name's.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The email has already been taken.", "The username has already been taken."}));
    // The refused second try must leave the identifier of the accepted one in place, and the
    // registration page stays open instead of giving way to the login.
    EXPECT_EQ(LocalDB::Uuid(), uuid);
    EXPECT_TRUE(Shown(PanelsType::registerPanel));
}

TEST_F(AgainstServer, AGuestSignsInByTheDeviceSetsAPasswordAndLogsInByItsName) {
    Press(Element(Panel(PanelsType::Guest), "Guest"));
    ASSERT_TRUE(ExchangesFinish());
    EXPECT_EQ(LocalDB::IsLogin(), "1");
    EXPECT_TRUE(Shown(PanelsType::start));
    EXPECT_EQ(LocalDB::PasswordCheck(), "False");
    // Read before the sign-out below, which empties both values; the later login needs the name
    // and is checked against the identifier.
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
    // The row is hidden because the guest's password flag is still "False". Once the new password
    // is accepted the flag turns "True".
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
    // The same identifier shows that the name and password lead back to the guest's account and
    // not to a new one.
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
    // The spaces in the number are deliberate test data: it has to be stored exactly as typed.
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

TEST_F(AgainstServer, ASignInToAnAccountWithoutProgressCompletesAndTheDevicesProgressReachesTheServer) {
    // Played without an account, then a new guest: the guest keeps that progress.
    PlayWithoutAnAccount(0, "75", "44");
    Progress played = Local();
    Press(Element(Panel(PanelsType::Guest), "Guest"));
    ASSERT_TRUE(AllExchangesFinish());
    // The snapshot was taken before the sign-in, so the login flag is the one value allowed to
    // differ afterwards.
    played.login = "1";
    EXPECT_EQ(Local(), played);
    EXPECT_TRUE(Shown(PanelsType::start));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(LocalDB::GameSaved(), 1);
    ExpectServerHolds(played);

    // A login to an account registered elsewhere whose progress never arrived.
    const auto registered = server.Post("register", {{"username", "Friar Tuck"}, {"email", "tuck@sherwood.org"},
                                                     {"mobile", "09123456780"}, {"password", "abbey1234"}});
    ASSERT_EQ(registered.status, 200) << registered.body;
    ASSERT_FALSE(server.Mails().empty());
    // The server refuses a login until the address is confirmed. Mails come oldest first, so the
    // last one belongs to this registration.
    ASSERT_EQ(server.Follow(account_tests::LinkIn(server.Mails().back(), server.origin() + "/email/confirm?token=")), 200);
    CloseMessages();
    navigator().ShowThisPanel(PanelsType::Account);
    h.Frame();
    Press(Element(Panel(PanelsType::Account), "SignOut"));
    ASSERT_EQ(LocalDB::IsLogin(), "0");
    // Sign-out has put the defaults back. Current level "2", 12 coins and 7 rounds all differ from
    // the guest's 1, 75 and 44, so anything left over from the first part would show.
    PlayWithoutAnAccount(1, "12", "7");
    Progress again = Local();
    LogIn("Friar Tuck", "abbey1234");
    // LogIn has waited for the login and the download; this also covers the upload that the
    // download's answer may start.
    ASSERT_TRUE(AllExchangesFinish());
    again.login = "1";
    EXPECT_EQ(Local(), again);
    EXPECT_EQ(LocalDB::Username(), "Friar Tuck");
    EXPECT_TRUE(Shown(PanelsType::start));
    EXPECT_EQ(LocalDB::GameSaved(), 1);
    ExpectServerHolds(again);
}

TEST_F(AgainstServer, ADownloadAndASignOutAreKeptWholeOrNotAtAllOnAFullDisk) {
    Press(Element(Panel(PanelsType::Guest), "Guest"));
    ASSERT_TRUE(AllExchangesFinish());
    // Confirmed against the server on the next line, so it can stand for what a complete download
    // must leave on the device.
    Progress server_copy = Local();
    ExpectServerHolds(server_copy);
    // The device moves on without uploading; a download then brings the server's copy back.
    PlayWithoutAnAccount(1, "61", "5");
    Progress device = Local();
    // With the flag at "0" the device differs from the server's copy in the login too, so a
    // download that stored progress but not the sign-in would be noticed.
    device.login = "0";
    const std::string uuid = LocalDB::Uuid();
    const std::string token = LocalDB::ApiToken();
    FillingStore disk(store);

    Write(device);
    // A trial run without failures. Arming after Write leaves the set-up out of the count, so
    // downloadWrites is the number of writes of the download alone.
    disk.Arm(0);
    Fetch();
    ASSERT_EQ(Local(), server_copy);
    const int downloadWrites = disk.Writes();
    ASSERT_GT(downloadWrites, 0);
    int rolledBack = 0;
    for (int failAt = 1; failAt <= downloadWrites; ++failAt) {
        SCOPED_TRACE("download, write " + std::to_string(failAt) + " of " + std::to_string(downloadWrites) + " fails");
        // The set-up needs a disk with room, so the limit is lifted before it. Arming again after
        // it starts the count at the same point as in the trial run, which makes write n the same
        // step in both.
        disk.Arm(0);
        Write(device);
        disk.Arm(failAt);
        Fetch();
        disk.Arm(0);
        const Progress now = Local();
        // Either the whole old state or the whole new one is accepted, since a late write may fail
        // after the change has already taken hold. A mixture of the two equals neither and fails.
        EXPECT_TRUE(now == device || now == server_copy) << now;
        rolledBack += now == device;
    }
    // At least one failure has to have undone the download; otherwise the loop would pass without
    // a rollback ever having been seen.
    EXPECT_GT(rolledBack, 0);

    // Sign-out: the first-run defaults, all of them or none (and then still signed in).
    auto signIn = [&] {
        engine::StoreGroup group;
        LocalDB::IsLogin("1");
        LocalDB::Uuid(uuid);
        LocalDB::ApiToken(token);
        LocalDB::Username("Guest");
        LocalDB::LevelNo("3");
        ASSERT_TRUE(group.Commit());
        CloseMessages();
        navigator().ShowThisPanel(PanelsType::Account);
        h.Frame();
    };
    auto signOut = [&] {
        Press(Element(Panel(PanelsType::Account), "SignOut"));
        h.Frame();
    };
    disk.Arm(0);
    signIn();
    // Arms a second time to drop the writes of signIn from the count.
    disk.Arm(0);
    signOut();
    const int signOutWrites = disk.Writes();
    ASSERT_EQ(LocalDB::IsLogin(), "0");
    ASSERT_GT(signOutWrites, 0);
    rolledBack = 0;
    for (int failAt = 1; failAt <= signOutWrites; ++failAt) {
        SCOPED_TRACE("sign-out, write " + std::to_string(failAt) + " of " + std::to_string(signOutWrites) + " fails");
        disk.Arm(0);
        signIn();
        disk.Arm(failAt);
        signOut();
        disk.Arm(0);
        // The login flag decides which whole state to expect. If it is still "1", every other
        // value and the open page must be those from before; if not, all are defaults and the
        // login page is open.
        if (LocalDB::IsLogin() == "1") {
            ++rolledBack;
            EXPECT_EQ(LocalDB::Username(), "Guest");
            EXPECT_EQ(LocalDB::ApiToken(), token);
            EXPECT_EQ(LocalDB::LevelNo(), "3");
            EXPECT_FALSE(Shown(PanelsType::LoginPanel));
        } else {
            EXPECT_EQ(LocalDB::Username(), "");
            EXPECT_EQ(LocalDB::ApiToken(), "");
            EXPECT_EQ(LocalDB::LevelNo(), "0");
            EXPECT_TRUE(Shown(PanelsType::LoginPanel));
        }
    }
    EXPECT_GT(rolledBack, 0);
}

TEST_F(AgainstServer, AnAnswersIdentityIsStoredWholeOrNotAtAllOnAFullDisk) {
    // Real answers of each form, for accounts other than the identity stored before each try.
    const std::vector<std::pair<std::string, std::string>> device{
        {"operatingSystem", "Linux 6.1"}, {"deviceModel", "Desk 3000"}, {"deviceUniqueIdentifier", "full-disk-device"}};
    // The form is taken by value, so the device's three fields are added to a copy. The password
    // change is posted without them.
    auto withDevice = [&](std::vector<std::pair<std::string, std::string>> form) {
        form.insert(form.end(), device.begin(), device.end());
        return form;
    };
    const auto guestReply = server.Post("guest", withDevice({}));
    ASSERT_EQ(guestReply.status, 200) << guestReply.body;
    ASSERT_EQ(server.Post("register", {{"username", "Will Scarlet"}, {"email", "will@sherwood.org"},
                                       {"mobile", "09123456781"}, {"password", "scarlet123"}}).status, 200);
    ASSERT_EQ(server.Follow(account_tests::LinkIn(server.Mails().back(), server.origin() + "/email/confirm?token=")), 200);
    const auto loginReply = server.Post("login", withDevice({{"username", "Will Scarlet"}, {"password", "scarlet123"}}));
    ASSERT_EQ(loginReply.status, 200) << loginReply.body;
    // The identifier and token of this login sign the profile and password requests below, so the
    // login has to come first.
    const engine::Json will = engine::Json::parse(loginReply.body);
    const std::string uuid = will["uuid"].get<std::string>();
    const std::string token = will["api_token"].get<std::string>();
    const auto profileReply = server.Post("editAccount", withDevice({{"email", "will@nottingham.org"}, {"username", "Will Scarlet"},
                                                                     {"mobile", "09123456782"}, {"uuid", uuid}, {"api_token", token}}));
    ASSERT_EQ(profileReply.status, 200) << profileReply.body;
    // The current password has to be the one used at registration.
    const auto passwordReply = server.Post("updatePassword", {{"currentPassword", "scarlet123"}, {"newPassword", "crimson123"},
                                                              {"confirmPassword", "crimson123"}, {"uuid", uuid}, {"api_token", token}});
    ASSERT_EQ(passwordReply.status, 200) << passwordReply.body;

    // The order is that of identity() and storeBefore, which both go by position: index 0 is the
    // login flag, 1 the token, 2 the identifier. The last entry, "3", is a number in the store and
    // is converted on the way in and out.
    const std::vector<std::string> before{"0",        "previous-token", "previous-uuid", "Previous Player", "previous@mail.org",
                                          "0900000", "False",          "77",            "3"};
    auto identity = [] {
        return std::vector<std::string>{LocalDB::IsLogin(),       LocalDB::ApiToken(), LocalDB::Uuid(),
                                        LocalDB::Username(),      LocalDB::Email(),    LocalDB::Mobile(),
                                        LocalDB::PasswordCheck(), LocalDB::PlayerScore(), std::to_string(LocalDB::TotalApplicationRun())};
    };
    auto storeBefore = [&] {
        engine::StoreGroup group;
        LocalDB::IsLogin(before[0]);
        LocalDB::ApiToken(before[1]);
        LocalDB::Uuid(before[2]);
        LocalDB::Username(before[3]);
        LocalDB::Email(before[4]);
        LocalDB::Mobile(before[5]);
        LocalDB::PasswordCheck(before[6]);
        LocalDB::PlayerScore(before[7]);
        LocalDB::TotalApplicationRun(std::stoi(before[8]));
        ASSERT_TRUE(group.Commit());
    };
    const struct Case {
        const char* form;
        PanelsType panel;
        // Only refers to the body of a reply, so the four replies above have to outlive this
        // table.
        const std::string& answer;
        // Calls the panel's answer handler directly with a recorded answer. No network is
        // involved, so the writes counted around the call are those of the handler.
        void (*deliver)(engine::GameObject& panel, const std::string& answer);
    } cases[] = {
        {"login", PanelsType::LoginPanel, loginReply.body,
         [](engine::GameObject& p, const std::string& a) { p.GetComponent<Login>()->LoginAnswered(a); }},
        {"guest", PanelsType::Guest, guestReply.body,
         [](engine::GameObject& p, const std::string& a) { p.GetComponent<Guest>()->GuestAnswered(a); }},
        {"profile", PanelsType::Account, profileReply.body,
         [](engine::GameObject& p, const std::string& a) { p.GetComponent<Account>()->ProfileAnswered(a); }},
        {"password", PanelsType::UpdatePassword, passwordReply.body,
         [](engine::GameObject& p, const std::string& a) { p.GetComponent<UpdatePassword>()->PasswordAnswered(a); }},
    };
    // The complete list expected after a failed write: this one line and no second copy of it.
    const std::vector<std::string> toldOnce{SaveNotice::WriteFailureLine("the disk is full")};
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        auto open = [&] {
            CloseMessages();
            // The password form is an overlay over the profile, opened by a toggle.
            const bool overlay = c.panel == PanelsType::UpdatePassword;
            navigator().ShowThisPanel(overlay ? PanelsType::Account : c.panel);
            // Opening is skipped when the overlay is already there, because a second call would
            // close it.
            if (overlay && !Shown(c.panel)) navigator().ShowPanelOverlay(c.panel);
            h.Frame();
        };
        // The writes of the answer's identity, counted with space to spare; then it is undone.
        int writes = 0;
        {
            FillingStore disk(store);
            storeBefore();
            open();
            disk.Arm(0);
            // The trial run with room on the disk. The writes are read right after the handler
            // returns, before any frame lets the download that follows add its own.
            c.deliver(Panel(c.panel), c.answer);
            writes = disk.Writes();
            EXPECT_EQ(LocalDB::Uuid(), engine::Json::parse(c.answer)["uuid"].get<std::string>());
            EXPECT_NE(identity()[1], before[1]);
            // A stored sign-in asks for a download. It has to end before the block does, because
            // the store it writes to is destroyed there.
            ASSERT_TRUE(AllExchangesFinish());
        }
        ASSERT_GT(writes, 0);
        for (int failAt = 1; failAt <= writes; ++failAt) {
            SCOPED_TRACE("write " + std::to_string(failAt) + " of " + std::to_string(writes) + " fails");
            // A store of its own for each try: the notice is given once per run of the store.
            FillingStore disk(store);
            // Comes before Arm, since these writes need a disk with room and must not be counted
            // among those of the answer.
            storeBefore();
            open();
            disk.Arm(failAt);
            c.deliver(Panel(c.panel), c.answer);
            // Gives the disk room again before the frames and checks below, so only the handler
            // itself has met the failure.
            disk.Arm(0);
            // Nothing goes on as if signed in: no download asked for, the panel stays.
            EXPECT_EQ(ServerCommunications::ExchangesInFlight(), 0);
            h.Frame();
            EXPECT_EQ(identity(), before);
            EXPECT_TRUE(Shown(c.panel));
            EXPECT_EQ(Messages(), toldOnce);
            // A second frame shows that the notice is neither repeated nor withdrawn.
            h.Frame();
            EXPECT_EQ(Messages(), toldOnce);
            ++tried;
        }
    }
    // Each of the four forms gives at least one try, so a total above four means that at least one
    // answer takes several writes and was interrupted between them.
    EXPECT_GT(tried, static_cast<int>(std::size(cases)));
}

TEST(HeadlessGuest, TheRunSignsInAsAGuestBeforePlayingAndSaysSo) {
    account_tests::GameServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    // Both runs use the same data folder, so whatever the first one leaves there would be found by
    // the second. An exit code of 0 is required of each, the one without a server included.
    auto run = [&](const std::string& address) {
        const testing_support::GameRun game = testing_support::RunGame(
            {"--headless", "--guest", "--server", address, "--data-dir", (folder / "data").string(), "--frames", "5"});
        EXPECT_EQ(game.exitCode, 0) << game.err;
        return game;
    };
    const testing_support::GameRun signedIn = run(server.origin() + "/api");
    // The last line of the run's standard output is a JSON object, and its signedIn member tells
    // how the sign-in ended.
    EXPECT_EQ(engine::Json::parse(signedIn.LastLine())["signedIn"], true) << signedIn.out;
    // No server: the run says so and plays on with the progress of the device.
    std::filesystem::remove_all(folder / "data");
    // Port 1 of the loopback address stands for a server that does not answer. The data folder was
    // removed first, so the failed sign-in cannot be hidden by the identity stored in the first
    // run.
    const testing_support::GameRun offline = run("http://127.0.0.1:1/api");
    EXPECT_NE(offline.err.find("the guest sign-in failed"), std::string::npos) << offline.err;
    EXPECT_EQ(engine::Json::parse(offline.LastLine())["signedIn"], false) << offline.out;
    std::filesystem::remove_all(folder);
}

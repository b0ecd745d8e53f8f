// The contract of the storage interface. Every backend runs the same suite, so that the server
// behaves alike on each of them.
#include <gtest/gtest.h>

#include <functional>

#include "backend/shared_postgres.h"
#include "sqlite_storage.h"
#include "storage.h"
#include "support/temp_store.h"

namespace backend_test {
namespace {

using backend::Account;
using backend::MailTokenKind;
using backend::NewAccount;
using backend::Progress;
using backend::Storage;

// One row of the parameter table: a label for the test names and a factory for the store. Tests
// see just the Storage interface, so another backend joins the suite by adding a row to kBackends.
struct Backend {
  const char* name;
  // Opens the store kept in the folder (a second call opens the same data again).
  std::function<std::unique_ptr<Storage>(const std::filesystem::path&)> open;
};

// Each factory must derive its data's location from the folder alone. Reopen relies on this to
// reach the same data, and separate folders keep the tests apart.
const Backend kBackends[] = {
    {"SQLite",
     [](const std::filesystem::path& folder) -> std::unique_ptr<Storage> {
       return std::make_unique<backend::SqliteStorage>(folder / "featherfall.db", 3);
     }},
    // A private server of the tests' own; when it cannot start, these tests fail, never skip.
    {"PostgreSQL",
     [](const std::filesystem::path& folder) -> std::unique_ptr<Storage> {
       return OpenPostgres(folder);
     }},
};

// Each test runs once per row of kBackends, on a new folder and store. Tests reach the store
// through store() on every use, so they go on working after Reopen has replaced the object.
class StorageContract : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    folder_ = testing_support::MakeTempFolder();
    store_ = GetParam().open(folder_);
  }
  void TearDown() override {
    // The store goes first, so that its files are no longer in use when the folder is deleted.
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  void Reopen() {
    // The old store is destroyed before the new one opens. Otherwise both would be open at once,
    // and data still held by the first could hide a failure to write it.
    store_.reset();
    store_ = GetParam().open(folder_);
  }

  // Makes an account whose uuid follows from its name, so tests can look up "uuid-Robin" without
  // keeping the result. A device makes it a guest; an empty email leaves it without a password
  // hash. A clash is recorded as a failure but does not stop the test, which then goes on with the
  // account as the store left it.
  Account Create(const std::string& username, const std::string& email = "",
                 const std::string& device = "") {
    NewAccount a;
    a.uuid = "uuid-" + username;
    a.username = username;
    a.email = email;
    a.mobile = "09121234567";
    a.passwordHash = email.empty() ? "" : "$argon2id$stand-in";
    a.guest = !device.empty();
    a.guestDevice = device;
    Account created;
    EXPECT_FALSE(store_->CreateAccount(a, &created).any()) << username;
    return created;
  }

  Storage& store() { return *store_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Storage> store_;
};

TEST_P(StorageContract, CreatesAndFindsAccountsByEachKey) {
  Account robin = Create("Robin", "robin@wood.org");
  EXPECT_GT(robin.id, 0);
  EXPECT_EQ(robin.uuid, "uuid-Robin");
  EXPECT_FALSE(robin.emailConfirmed);
  EXPECT_EQ(robin.totalScore, 0);
  Account guest = Create("Guest1", "", "device-1");
  EXPECT_TRUE(guest.guest);

  ASSERT_TRUE(store().FindByUuid("uuid-Robin"));
  EXPECT_EQ(store().FindByUuid("uuid-Robin")->id, robin.id);
  EXPECT_EQ(store().FindByLogin("Robin")->id, robin.id);
  // Logins ignore case: the account was made as "Robin".
  EXPECT_EQ(store().FindByLogin("robin")->id, robin.id);
  EXPECT_EQ(store().FindByLogin("robin@wood.org")->id, robin.id);
  EXPECT_EQ(store().FindGuestByDevice("device-1")->id, guest.id);
  EXPECT_FALSE(store().FindByUuid("uuid-nobody"));
  EXPECT_FALSE(store().FindByLogin("nobody"));
  // The guest has no address and Robin has no device, so a plain comparison with an empty key
  // would match one of them. Empty keys must find nobody.
  EXPECT_FALSE(store().FindByLogin(""));
  EXPECT_FALSE(store().FindGuestByDevice("device-2"));
  EXPECT_FALSE(store().FindGuestByDevice(""));
}

TEST_P(StorageContract, ReportsClashesAndCreatesNothingThen) {
  Create("Robin", "robin@wood.org");
  // Only the name clashes here, and only by ignoring case. In the next account only the address
  // clashes, so each flag is tested alone.
  NewAccount twin{"uuid-twin", "ROBIN", "other@wood.org", "", "", false, ""};
  // Passing nullptr is allowed when the caller does not want the created account back.
  EXPECT_TRUE(store().CreateAccount(twin, nullptr).username);
  NewAccount sameMail{"uuid-mail", "Marian", "robin@wood.org", "", "", false, ""};
  auto clash = store().CreateAccount(sameMail, nullptr);
  EXPECT_TRUE(clash.email);
  EXPECT_FALSE(clash.username);
  // A reported clash must leave no row behind, so neither refused uuid may be found.
  EXPECT_FALSE(store().FindByUuid("uuid-twin"));
  EXPECT_FALSE(store().FindByUuid("uuid-mail"));
  // Accounts without an address never clash on it.
  Create("Guest1", "", "device-1");
  Create("Guest2", "", "device-2");
}

TEST_P(StorageContract, KeepsTextsExactlyWhateverTheyHold) {
  // The quote would end a string literal if the text were pasted into SQL. The name must come back
  // unchanged, and the login text below must match nothing instead of widening the condition.
  const std::string name = "Robin'); DROP TABLE accounts; --";
  Account a = Create(name, "o'neil@wood.org");
  EXPECT_EQ(store().FindByUuid(a.uuid)->username, name);
  EXPECT_EQ(store().FindByLogin("o'neil@wood.org")->username, name);
  EXPECT_FALSE(store().FindByLogin("' OR '1'='1"));
}

TEST_P(StorageContract, ProfileChangesClashOrApplyAndANewAddressIsUnconfirmed) {
  Account robin = Create("Robin", "robin@wood.org");
  Create("Marian", "marian@wood.org");
  store().ConfirmEmail(robin.id);
  // "marian" differs from the existing "Marian" only in case and still clashes. The next call
  // keeps Robin's own name and address rules apart by clashing on the address alone.
  EXPECT_TRUE(store().UpdateProfile(robin.id, "marian", "robin@wood.org", "1").username);
  EXPECT_TRUE(store().UpdateProfile(robin.id, "Robin", "marian@wood.org", "1").email);
  // A refused change is refused whole: the name is still the old one.
  EXPECT_EQ(store().FindByUuid(robin.uuid)->username, "Robin");

  // Same address: still confirmed; the account may keep its own name in another case.
  EXPECT_FALSE(store().UpdateProfile(robin.id, "ROBIN", "robin@wood.org", "+44 1").any());
  Account same = *store().FindByUuid(robin.uuid);
  EXPECT_EQ(same.username, "ROBIN");
  EXPECT_EQ(same.mobile, "+44 1");
  EXPECT_TRUE(same.emailConfirmed);
  // Changing the address clears the confirmation given above, and the old address stops working as
  // a login at once.
  EXPECT_FALSE(store().UpdateProfile(robin.id, "ROBIN", "robin@sherwood.org", "+44 1").any());
  Account moved = *store().FindByUuid(robin.uuid);
  EXPECT_EQ(moved.email, "robin@sherwood.org");
  EXPECT_FALSE(moved.emailConfirmed);
  EXPECT_FALSE(store().FindByLogin("robin@wood.org"));
}

TEST_P(StorageContract, TokensAreOnePerDeviceAndAPasswordChangeKeepsOnlyOne) {
  Account a = Create("Robin", "robin@wood.org");
  EXPECT_TRUE(store().TokenHashes(a.id).empty());
  store().PutToken(a.id, "phone", "hash-1");
  // A second token for the same device replaces the first, so "hash-1" must be gone from the list
  // below.
  store().PutToken(a.id, "phone", "hash-2");
  store().PutToken(a.id, "tablet", "hash-3");
  auto hashes = store().TokenHashes(a.id);
  // The interface's order of hashes is not part of the contract, so they are sorted before
  // comparing.
  std::sort(hashes.begin(), hashes.end());
  EXPECT_EQ(hashes, (std::vector<std::string>{"hash-2", "hash-3"}));

  // The last argument names the token hash that survives the change. Here the tablet stays signed
  // in and the phone does not; the empty string further down keeps none.
  store().SetPassword(a.id, "$argon2id$new", "hash-3");
  EXPECT_EQ(store().TokenHashes(a.id), std::vector<std::string>{"hash-3"});
  EXPECT_EQ(store().FindByUuid(a.uuid)->passwordHash, "$argon2id$new");
  store().SetPassword(a.id, "$argon2id$newer", "");
  EXPECT_TRUE(store().TokenHashes(a.id).empty());
}

TEST_P(StorageContract, ProgressRoundTripsAndCarriesTheTotalScore) {
  Account a = Create("Robin", "robin@wood.org");
  // An account without saved progress gives an empty result, not a row of zeros.
  EXPECT_FALSE(store().LoadProgress(a.id));
  Progress p{3, 1, "{\"AllGroups\":[]}", "{\"AllGuns\":[]}", 1450, -5, 12};
  store().SaveProgress(a.id, p);
  // The second save must overwrite the first. Only two fields change, so the checks below also
  // show that the others are kept, including a negative coin count.
  p.levelIndex = 4;
  p.totalScore = 1500;
  store().SaveProgress(a.id, p);
  auto loaded = store().LoadProgress(a.id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->levelIndex, 4);
  EXPECT_EQ(loaded->groupIndex, 1);
  EXPECT_EQ(loaded->levelScores, p.levelScores);
  EXPECT_EQ(loaded->gunInfo, p.gunInfo);
  EXPECT_EQ(loaded->totalScore, 1500);
  EXPECT_EQ(loaded->coin, -5);
  EXPECT_EQ(loaded->run, 12);
  // Score and run must also be readable from the account itself, so a save has to keep both views
  // in step.
  EXPECT_EQ(store().FindByUuid(a.uuid)->totalScore, 1500);
  EXPECT_EQ(store().FindByUuid(a.uuid)->run, 12);
}

TEST_P(StorageContract, RanksByScoreWithTiesInTheOrderAccountsWereMade) {
  // Sorted with ties by creation, the players are 1 (200), 4 (200), 3 (120), 0 (50), 2 (50), 5
  // (0). The tie at 50 falls across the border between the two pages of four, so an unstable order
  // could repeat or lose a player.
  const int scores[] = {50, 200, 50, 120, 200, 0};
  std::vector<Account> accounts;
  for (int i = 0; i < 6; ++i) {
    accounts.push_back(Create("Player" + std::to_string(i), "", "device-" + std::to_string(i)));
    store().SaveProgress(accounts.back().id, Progress{0, 0, "{}", "{}", scores[i], 0, 0});
  }
  auto names = [](const std::vector<backend::RankedPlayer>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.username + ":" + std::to_string(r.totalScore));
    return out;
  };
  EXPECT_EQ(names(store().TopScores(0, 4)),
            (std::vector<std::string>{"Player1:200", "Player4:200", "Player3:120", "Player0:50"}));
  EXPECT_EQ(names(store().TopScores(4, 4)),
            (std::vector<std::string>{"Player2:50", "Player5:0"}));
  // An offset equal to the number of players gives an empty page, not an error.
  EXPECT_TRUE(store().TopScores(6, 4).empty());
}

TEST_P(StorageContract, MailLinksAreTakenOnceByKindAndOnlyBeforeTheyExpire) {
  Account a = Create("Robin", "robin@wood.org");
  store().PutMailToken(MailTokenKind::resetPassword, "reset-hash", a.id, 1000);
  store().PutMailToken(MailTokenKind::confirmEmail, "confirm-hash", a.id, 1000);
  // A second confirmation token for the same account does not replace the first: "confirm-hash" is
  // still taken successfully below.
  store().PutMailToken(MailTokenKind::confirmEmail, "old-hash", a.id, 500);
  // Asking with the wrong kind must fail without using the token up; the right kind still takes it
  // afterwards.
  EXPECT_FALSE(store().TakeMailToken(MailTokenKind::confirmEmail, "reset-hash", 900));
  // Looking at a link leaves it usable.
  EXPECT_EQ(store().PeekMailToken(MailTokenKind::resetPassword, "reset-hash", 900), a.id);
  // The expiry time itself is already too late: a token set to expire at 1000 works at 999 but not
  // at 1000.
  EXPECT_FALSE(store().PeekMailToken(MailTokenKind::resetPassword, "reset-hash", 1000));
  EXPECT_FALSE(store().PeekMailToken(MailTokenKind::confirmEmail, "reset-hash", 900));
  EXPECT_EQ(store().TakeMailToken(MailTokenKind::resetPassword, "reset-hash", 900), a.id);
  // The same call succeeded just before, at the same time, so only the earlier take can explain
  // the refusal.
  EXPECT_FALSE(store().TakeMailToken(MailTokenKind::resetPassword, "reset-hash", 900));
  EXPECT_FALSE(store().TakeMailToken(MailTokenKind::confirmEmail, "old-hash", 501));
  EXPECT_EQ(store().TakeMailToken(MailTokenKind::confirmEmail, "confirm-hash", 999), a.id);
  EXPECT_FALSE(store().TakeMailToken(MailTokenKind::confirmEmail, "unknown", 0));
}

TEST_P(StorageContract, CountsFailuresInTheirWindowAndForgetsThem) {
  store().AddFailure("user:robin", 100);
  store().AddFailure("user:robin", 200);
  store().AddFailure("user:robin", 300);
  store().AddFailure("addr:127.0.0.1", 300);
  EXPECT_EQ(store().CountFailures("user:robin", 0), 3);
  // The start of the window is included: from 200 on, the failures at 200 and 300 count, which
  // makes two.
  EXPECT_EQ(store().CountFailures("user:robin", 200), 2);
  EXPECT_EQ(store().CountFailures("user:marian", 0), 0);
  // Drops what is older than 250, so the failures at 100 and 200 go and the one at 300 stays.
  store().Prune(250);
  EXPECT_EQ(store().CountFailures("user:robin", 0), 1);
  store().ClearFailures("user:robin");
  EXPECT_EQ(store().CountFailures("user:robin", 0), 0);
  // Clearing one key leaves the others alone; this failure at 300 also outlived the pruning.
  EXPECT_EQ(store().CountFailures("addr:127.0.0.1", 0), 1);
}

TEST_P(StorageContract, DataAndSchemaVersionSurviveAReopen) {
  // The version is read before reopening, because opening an up-to-date store again must not
  // change it.
  const int version = store().SchemaVersion();
  EXPECT_GE(version, 1);
  Account a = Create("Robin", "robin@wood.org");
  store().SaveProgress(a.id, Progress{1, 0, "{}", "{}", 10, 5, 1});
  Reopen();
  EXPECT_EQ(store().SchemaVersion(), version);
  EXPECT_EQ(store().FindByLogin("Robin")->id, a.id);
  EXPECT_EQ(store().LoadProgress(a.id)->coin, 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageContract, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) {
                           // GoogleTest puts this label into the test's name, so it must be unique
                           // and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace backend_test

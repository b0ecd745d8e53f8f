// Registration, login, guest sign-in, profile and password, against the running server.
#include <gtest/gtest.h>

#include "backend/server_fixture.h"

namespace backend_test {
namespace {

// Sent along with login, guest sign-in and profile edits. The identifier decides which guest
// account a device gets, so two guest requests with this form mean the same device.
const Fields kDevice = {{"operatingSystem", "Android 14"},
                        {"deviceModel", "Pixel 8"},
                        {"deviceUniqueIdentifier", "device-1"}};

// The form is taken by value, so the caller's fields stay as they were. Fields are appended and
// not replaced: a name found in both parts is sent twice.
Fields With(Fields form, const Fields& more) {
  form.insert(form.end(), more.begin(), more.end());
  return form;
}

// The order of the fields matters: the test of bad fields reads username, email and password back
// by index 0, 1 and 3 for its trace.
Fields RegisterForm(const std::string& username, const std::string& email,
                    const std::string& password = "secret-pass",
                    const std::string& mobile = "09121234567") {
  return {{"username", username}, {"email", email}, {"mobile", mobile}, {"password", password}};
}

Fields LoginForm(const std::string& username, const std::string& password) {
  return With({{"username", username}, {"password", password}}, kDevice);
}

// The refusal form the game shows in the server's words: 200, "status" false, "errors" object
// of field names to arrays of texts.
void ExpectRefusal(const Answer& a, const std::string& field) {
  // A failed ASSERT leaves this helper only, and the calling test runs on. The contains checks
  // come before the indexing because the answer is const, and a const JSON object cannot be
  // indexed by a key it lacks.
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.json["status"], false);
  ASSERT_TRUE(a.json.contains("errors")) << a.body;
  ASSERT_TRUE(a.json["errors"].contains(field)) << a.body;
  ASSERT_TRUE(a.json["errors"][field].is_array());
  ASSERT_FALSE(a.json["errors"][field].empty());
  EXPECT_TRUE(a.json["errors"][field][0].is_string());
}

// Follows a new account through its first steps: the answer with its token, what the store keeps,
// an upload with that token, and a login that is still refused because the address is unconfirmed.
TEST(Register, CreatesAnUnconfirmedAccountWithATokenThatCanUpload) {
  RunningServer server;
  Answer a = server.Post("register", RegisterForm("Robin Hood", "robin@wood.org"));
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.contentType, "application/json");
  EXPECT_EQ(a.json["status"], true);
  ASSERT_TRUE(a.json["uuid"].is_string());
  ASSERT_TRUE(a.json["api_token"].is_string());
  EXPECT_EQ(a.json["api_token"].get<std::string>().size(), 64u);
  // The store keeps an argon2id hash of the password and only a hash of the token.
  auto stored = server.storage().FindByLogin("Robin Hood");
  ASSERT_TRUE(stored);
  // The prefix names the hash scheme in the encoded string; the next check makes sure the plain
  // password does not appear anywhere in it.
  EXPECT_EQ(stored->passwordHash.rfind("$argon2id$", 0), 0u) << stored->passwordHash;
  EXPECT_EQ(stored->passwordHash.find("secret-pass"), std::string::npos);
  const auto hashes = server.storage().TokenHashes(stored->id);
  // Registration alone issues one token, so a single hash is stored, and it must differ from the
  // token handed out.
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_NE(hashes[0], a.json["api_token"].get<std::string>());

  // The new device uploads its progress at once, before the address is confirmed.
  RunningServer::Player player{a.json["uuid"], a.json["api_token"], "Robin Hood", ""};
  Answer upload = server.Post(
      "setScore", UploadForm(player, 35, LevelScoresDocument(35), GunInfoDocument()));
  EXPECT_EQ(upload.status, 200) << upload.body;
  EXPECT_EQ(upload.json["status"], true);

  // Login waits for the confirmation, and says so.
  Answer login = server.Post("login", LoginForm("Robin Hood", "secret-pass"));
  // The password is right here, so the answer is a refusal under "email" and not the 401 of a
  // wrong pair.
  ExpectRefusal(login, "email");
  EXPECT_NE(login.json["errors"]["email"][0].get<std::string>().find("confirm"),
            std::string::npos);
  EXPECT_FALSE(login.json.contains("api_token"));
}

// Each form breaks one rule, so the refusal can be traced to a single field. An empty text means
// that just the field is checked, not the wording.
TEST(Register, RefusesEachBadFieldWithTheGamesOwnTexts) {
  RunningServer server;
  struct Case {
    Fields form;
    std::string field;
    // The names fail for being too short (2), holding no letter, holding a semicolon and being too
    // long (51); the last gets the same text as the short one. The addresses fail for a one-letter
    // domain, a five-letter ending and being empty. A bad password is reported as "newPassword",
    // although the form sends it as "password".
    std::string text;
  } cases[] = {
      {RegisterForm("ab", "a@bc.de"), "username", "Input Feild has to be at least 3 characters"},
      {RegisterForm("123", "a@bc.de"), "username", "only English Letters (At Least 1 character)"},
      {RegisterForm("bob;drop", "a@bc.de"), "username",
       "only English Letters (At Least 1 character)"},
      {RegisterForm(std::string(51, 'a'), "a@bc.de"), "username",
       "Input Feild has to be at least 3 characters"},
      {RegisterForm("Robin", "a@b.de"), "email", "email is not valid"},
      {RegisterForm("Robin", "a@bc.abcde"), "email", "email is not valid"},
      {RegisterForm("Robin", ""), "email", "This Field is required"},
      {RegisterForm("Robin", "a@bc.de", "secret-pass", "0912"), "mobile",
       "Input Feild has to be at least 11 characters"},
      {RegisterForm("Robin", "a@bc.de", "short"), "newPassword", ""},
      {RegisterForm("Robin", "a@bc.de", std::string(51, 'x')), "newPassword", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form[0].second + " / " + c.form[1].second + " / " + c.form[3].second);
    Answer a = server.Post("register", c.form);
    ExpectRefusal(a, c.field);
    if (!c.text.empty()) {
      EXPECT_EQ(a.json["errors"][c.field][0], c.text);
    }
  }
  // Nothing of the refused forms was stored.
  EXPECT_FALSE(server.storage().FindByLogin("Robin").has_value());
  // A mail goes out for an account that was made, so refused forms must leave the list empty.
  EXPECT_TRUE(server.Mails().empty());
}

// The accepted passwords mark the edges of the rule: 6 and 50 characters pass, while the test
// above has 5 and 51 refused. The last one has 8 characters but 10 bytes in UTF-8.
TEST(Register, AcceptsEveryPasswordTheGamesFormsLetThrough) {
  RunningServer server;
  // Eight spaces pass the registration form; six letters pass the password form.
  const std::string passwords[] = {"        ", "abcdef", std::string(50, 'p'), "pässwörd"};
  int n = 0;
  for (const std::string& password : passwords) {
    // Names end in a, b, c and d, since a repeated name or address would be refused as taken,
    // whatever the password.
    const std::string name = "Player" + std::string(1, static_cast<char>('a' + n++));
    Answer a = server.Post("register", RegisterForm(name, name + "@mail.com", password));
    EXPECT_EQ(a.json["status"], true) << a.body;
  }
}

// Names and addresses are compared without regard to case. When both are taken, one answer carries
// both errors, so the player can correct them together.
TEST(Register, RefusesATakenNameOrAddressAndKeepsTheFirstAccount) {
  RunningServer server;
  ASSERT_EQ(server.Post("register", RegisterForm("Robin", "robin@wood.org")).json["status"], true);
  Answer name = server.Post("register", RegisterForm("ROBIN", "other@wood.org"));
  ExpectRefusal(name, "username");
  // The address in this form is new, so only the name may be reported.
  EXPECT_FALSE(name.json["errors"].contains("email"));
  // Addresses are kept in lower case, as the game sends them.
  Answer email = server.Post("register", RegisterForm("Marian", "Robin@Wood.org"));
  ExpectRefusal(email, "email");
  Answer both = server.Post("register", RegisterForm("robin", "robin@wood.org"));
  ExpectRefusal(both, "username");
  ExpectRefusal(both, "email");
  // The one mail belongs to the first registration; the three refused ones sent none.
  EXPECT_EQ(server.Mails().size(), 1u);
}

// A body of the wrong content type gets 400, but an empty form is a normal refusal with field
// errors. The percent-encoded bytes are not valid UTF-8; for them only the false status is
// required, not a particular HTTP code.
TEST(Register, MalformedFormsAreRefusedAndStoreNothing) {
  RunningServer server;
  Answer json = server.PostRaw("/api/register", R"({"username":"Robin"})", "application/json");
  EXPECT_EQ(json.status, 400);
  EXPECT_EQ(json.json["status"], false);
  Answer empty = server.Post("register", {});
  ExpectRefusal(empty, "username");
  Answer broken = server.PostRaw("/api/register", "username=%FF%FE%FD&email=x",
                                 "application/x-www-form-urlencoded");
  EXPECT_EQ(broken.json["status"], false);
  // Looks for the value the broken form sent as its email, since its username cannot be written as
  // text.
  EXPECT_FALSE(server.storage().FindByLogin("x").has_value());
  EXPECT_TRUE(server.Mails().empty());
}

// A score is uploaded before the logins so that totalScore has a value other than zero to bring
// back. The account is found by its name or by its address in any case, and the answer shows the
// name and address as stored.
TEST(Login, GivesTheIdentityAndAFreshTokenPerDevice) {
  RunningServer server;
  auto player = server.RegisterConfirmed("Robin", "robin@wood.org");
  ASSERT_EQ(server.Post("setScore", UploadForm(player, 120, LevelScoresDocument(120),
                                               GunInfoDocument()))
                .json["status"],
            true);

  for (const char* who : {"Robin", "robin@wood.org", "ROBIN@WOOD.ORG"}) {
    SCOPED_TRACE(who);
    Answer a = server.Post("login", LoginForm(who, "secret-pass"));
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(a.json["uuid"], player.uuid);
    EXPECT_EQ(a.json["username"], "Robin");
    EXPECT_EQ(a.json["email"], "robin@wood.org");
    EXPECT_EQ(a.json["mobile"], "09121234567");
    EXPECT_EQ(a.json["passwordCheck"], true);
    EXPECT_EQ(a.json["totalScore"], 120);
    EXPECT_EQ(a.json["run"], 7);
    // Login issues a new token and does not hand out the one from registration.
    EXPECT_NE(a.json["api_token"], player.token);
  }
  // Other devices signing in leave the first device's token working.
  Answer firstDevice =
      server.Post("levelScores", {{"uuid", player.uuid}, {"api_token", player.token}});
  EXPECT_EQ(firstDevice.json["status"], true) << firstDevice.body;
}

// A wrong password, an unknown name, empty fields and missing fields all get the same 401, so the
// answer does not tell whether the name exists.
TEST(Login, AWrongPairIs401AndNamesNoReason) {
  RunningServer server;
  server.RegisterConfirmed("Robin", "robin@wood.org");
  for (const Fields& form : {LoginForm("Robin", "wrong-pass"), LoginForm("Nobody", "secret-pass"),
                             LoginForm("", ""), Fields{}}) {
    Answer a = server.Post("login", form);
    EXPECT_EQ(a.status, 401) << a.body;
    EXPECT_EQ(a.json["status"], false);
    EXPECT_FALSE(a.json.contains("api_token"));
  }
}

// Two counters run side by side. Three failures for Robin fill the limit of 3 for that name and
// half of the 6 for the address; three failures with unknown names bring the address to 6, and
// then Marian's right password gets 429 as well.
TEST(Login, FailuresPastTheLimitAre429PerNameAndPerAddress) {
  RunningServer server([](backend::Settings& s) {
    s.loginFailuresPerUser = 3;
    s.loginFailuresPerAddress = 6;
  });
  server.RegisterConfirmed("Robin", "robin@wood.org");
  server.RegisterConfirmed("Marian", "marian@wood.org");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(server.Post("login", LoginForm("Robin", "wrong-pass")).status, 401);
  // Past the limit even the right password waits.
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "secret-pass")).status, 429);
  // The other spelling shares Robin's counter, so changing the case of the name gives no new
  // tries.
  EXPECT_EQ(server.Post("login", LoginForm("robin", "secret-pass")).status, 429);
  // Another name from the same address still works, until the address's own limit.
  EXPECT_EQ(server.Post("login", LoginForm("Marian", "secret-pass")).status, 200);
  // All three still get 401, so the two attempts already answered with 429 did not count towards
  // the address. Marian's successful login did not clear the count either, or the limit would not
  // be reached here.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(server.Post("login", LoginForm("Someone" + std::to_string(i), "x")).status, 401);
  Answer limited = server.Post("login", LoginForm("Marian", "secret-pass"));
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.json["status"], false);
}

// The same device identifier leads back to the same account and name, but with a new token each
// time. passwordCheck is false because a guest has no password yet.
TEST(Guest, OneAccountPerDeviceWithAGeneratedName) {
  RunningServer server;
  Answer first = server.Post("guest", kDevice);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.json["passwordCheck"], false);
  EXPECT_EQ(first.json["email"], "");
  EXPECT_EQ(first.json["totalScore"], 0);
  const std::string name = first.json["username"];
  EXPECT_EQ(name.rfind("Guest", 0), 0u) << name;

  Answer again = server.Post("guest", kDevice);
  EXPECT_EQ(again.json["uuid"], first.json["uuid"]);
  EXPECT_EQ(again.json["username"], name);
  EXPECT_NE(again.json["api_token"], first.json["api_token"]);

  // The identifier is enough by itself; the system and model may be left out.
  Answer other = server.Post("guest", {{"deviceUniqueIdentifier", "device-2"}});
  EXPECT_NE(other.json["uuid"], first.json["uuid"]);

  // Without an identifier, or with one of 300 characters, there is no device to tie an account to,
  // so the request fails with 400 and not with field errors.
  EXPECT_EQ(server.Post("guest", {{"deviceModel", "Pixel 8"}}).status, 400);
  EXPECT_EQ(server.Post("guest", {{"deviceUniqueIdentifier", std::string(300, 'd')}}).status,
            400);
}

// The uuid and token in the form say whose profile changes. The same token comes back, so an edit
// does not sign the device out, and the new name works for login at once because the address
// stayed the same.
TEST(EditAccount, ChangesTheProfileAndAnswersWithTheIdentity) {
  RunningServer server;
  auto player = server.RegisterConfirmed("Robin", "robin@wood.org");
  Answer a = server.Post("editAccount", With({{"email", "robin@wood.org"},
                                              {"username", "Robin Locksley"},
                                              {"mobile", "+44 20 7946 0000"}},
                                             With(kDevice, {{"uuid", player.uuid},
                                                            {"api_token", player.token}})));
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.json["status"], true);
  EXPECT_EQ(a.json["api_token"], player.token);
  EXPECT_EQ(a.json["uuid"], player.uuid);
  EXPECT_EQ(a.json["username"], "Robin Locksley");
  EXPECT_EQ(a.json["email"], "robin@wood.org");
  EXPECT_EQ(a.json["mobile"], "+44 20 7946 0000");
  EXPECT_EQ(a.json["passwordCheck"], true);
  EXPECT_TRUE(a.json["totalScore"].is_number());
  EXPECT_EQ(server.Post("login", LoginForm("Robin Locksley", "secret-pass")).status, 200);
}

// Bad or taken fields are refused with 200 and an error under the field's name, while a wrong or
// empty token ends in 401. The stored account is read at the end to show that no refused edit was
// kept in part.
TEST(EditAccount, RefusesBadFieldsTakenNamesAndWrongTokens) {
  RunningServer server;
  auto robin = server.RegisterConfirmed("Robin", "robin@wood.org");
  server.RegisterConfirmed("Marian", "marian@wood.org");
  // Every form carries Robin's uuid; address, name and token vary, so each call has a single
  // fault.
  auto form = [&](const std::string& email, const std::string& username,
                  const std::string& token) {
    return With({{"email", email}, {"username", username}, {"mobile", "09121234567"}},
                With(kDevice, {{"uuid", robin.uuid}, {"api_token", token}}));
  };
  ExpectRefusal(server.Post("editAccount", form("not-an-address", "Robin", robin.token)),
                "email");
  ExpectRefusal(server.Post("editAccount", form("robin@wood.org", "12", robin.token)),
                "username");
  // The lower-case spelling still collides with Marian's name.
  ExpectRefusal(server.Post("editAccount", form("robin@wood.org", "marian", robin.token)),
                "username");
  ExpectRefusal(server.Post("editAccount", form("marian@wood.org", "Robin", robin.token)),
                "email");
  const std::string wrongToken(64, '0');
  EXPECT_EQ(server.Post("editAccount", form("robin@wood.org", "Sheriff", wrongToken)).status,
            401);
  EXPECT_EQ(server.Post("editAccount", form("robin@wood.org", "Sheriff", "")).status, 401);
  // Nothing was changed by any of them.
  auto stored = server.storage().FindByUuid(robin.uuid);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->username, "Robin");
  EXPECT_EQ(stored->email, "robin@wood.org");
}

// The new address is stored at once, but it puts the account back to unconfirmed: the same login
// is refused before the mailed link is opened and works after it. Robin's unchanged name is not
// refused as taken.
TEST(EditAccount, ANewAddressMustBeConfirmedAgain) {
  RunningServer server;
  auto player = server.RegisterConfirmed("Robin", "robin@wood.org");
  Answer a = server.Post("editAccount", With({{"email", "robin@sherwood.org"},
                                              {"username", "Robin"},
                                              {"mobile", "09121234567"}},
                                             With(kDevice, {{"uuid", player.uuid},
                                                            {"api_token", player.token}})));
  ASSERT_EQ(a.json["email"], "robin@sherwood.org");
  // The link is found by the server's own base address, whose port is known only while it runs.
  const std::string link = LinkIn(server.LastMailTo("robin@sherwood.org"),
                                  "http://127.0.0.1:" + std::to_string(server.port()));
  ASSERT_FALSE(link.empty());
  ExpectRefusal(server.Post("login", LoginForm("Robin", "secret-pass")), "email");
  EXPECT_EQ(server.Get(PathOf(link)).status, 200);
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "secret-pass")).status, 200);
}

// The new password and its confirmation are separate parameters so that a test can send two that
// differ.
Fields PasswordForm(const RunningServer::Player& p, const std::string& current,
                    const std::string& fresh, const std::string& confirm) {
  return {{"currentPassword", current},
          {"newPassword", fresh},
          {"confirmPassword", confirm},
          {"uuid", p.uuid},
          {"api_token", p.token}};
}

// The change keeps the token that made it and drops the one from the second login, so other
// devices must sign in again with the new password.
TEST(UpdatePassword, ChangesThePasswordAndEndsEveryOtherToken) {
  RunningServer server;
  auto player = server.RegisterConfirmed("Robin", "robin@wood.org");
  // A second sign-in gives the account another valid token, the one that must stop working below.
  Answer second = server.Post("login", LoginForm("Robin", "secret-pass"));
  const std::string otherToken = second.json["api_token"];

  Answer a = server.Post("updatePassword",
                         PasswordForm(player, "secret-pass", "arrows1", "arrows1"));
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.json["status"], true);
  EXPECT_EQ(a.json["api_token"], player.token);
  EXPECT_EQ(a.json["uuid"], player.uuid);
  EXPECT_EQ(a.json["username"], "Robin");
  EXPECT_EQ(a.json["email"], "robin@wood.org");
  EXPECT_EQ(a.json["passwordCheck"], true);
  EXPECT_TRUE(a.json["totalScore"].is_number());

  EXPECT_EQ(server.Post("levelScores", {{"uuid", player.uuid}, {"api_token", player.token}})
                .status,
            200);
  EXPECT_EQ(server.Post("levelScores", {{"uuid", player.uuid}, {"api_token", otherToken}})
                .status,
            401);
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "secret-pass")).status, 401);
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "arrows1")).status, 200);
}

// The current password is refused when wrong or empty, the new one when its confirmation differs
// or when it is too short, as "abc" is. The final login with the old password shows that none of
// these took effect.
TEST(UpdatePassword, RefusesAWrongCurrentPasswordOrAMismatchAndChangesNothing) {
  RunningServer server;
  auto player = server.RegisterConfirmed("Robin", "robin@wood.org");
  ExpectRefusal(server.Post("updatePassword", PasswordForm(player, "wrong-pass", "arrows1",
                                                           "arrows1")),
                "currentPassword");
  ExpectRefusal(server.Post("updatePassword", PasswordForm(player, "", "arrows1", "arrows1")),
                "currentPassword");
  ExpectRefusal(server.Post("updatePassword", PasswordForm(player, "secret-pass", "arrows1",
                                                           "arrows2")),
                "newPassword");
  ExpectRefusal(server.Post("updatePassword", PasswordForm(player, "secret-pass", "abc", "abc")),
                "newPassword");
  // A copy of the player with another token: the right current password does not make up for a
  // token that is not the account's.
  auto stolen = player;
  stolen.token = std::string(64, 'f');
  EXPECT_EQ(server.Post("updatePassword", PasswordForm(stolen, "secret-pass", "arrows1",
                                                       "arrows1"))
                .status,
            401);
  EXPECT_EQ(server.Post("login", LoginForm("Robin", "secret-pass")).status, 200);
}

// A guest has no password, so an empty current one is accepted the first time. After that the
// account has one, and the same empty field is refused.
TEST(UpdatePassword, AGuestThatSetsAPasswordCanLogInByItsName) {
  RunningServer server;
  auto guest = server.Guest("device-7");
  Answer a = server.Post("updatePassword", PasswordForm(guest, "", "feathers", "feathers"));
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.json["passwordCheck"], true);
  // Login by the generated name works although a guest has no address to confirm, and the uuid
  // shows that it is still the same account.
  Answer login = server.Post("login", LoginForm(guest.username, "feathers"));
  ASSERT_EQ(login.status, 200) << login.body;
  EXPECT_EQ(login.json["uuid"], guest.uuid);
  // From now on the current password is asked for.
  ExpectRefusal(server.Post("updatePassword", PasswordForm(guest, "", "other-pw", "other-pw")),
                "currentPassword");
}

}  // namespace
}  // namespace backend_test

// The exchanges of the game with its server: accounts, progress, leaderboard, version check.
#include "game_service.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "credentials.h"
#include "field_rules.h"
#include "progress_documents.h"

namespace backend {
namespace {

// Turns form fields into JSON replies for the game and into outcomes for the web pages. Fields are
// checked first, then the store is asked or changed; calls on a signed-in account pass through
// Authenticate before anything else. Tokens and mailed secrets leave in plain form once, while the
// store gets their hashes. Failure counts kept in the store under text keys slow down logins,
// password changes and reset mails. Links in mails and leaderboard pages are built on the public
// URL, so ListeningOn has to run again once the real port is known.
constexpr size_t kMaxField = 256;         // every plain form field
constexpr size_t kMaxDocument = 16384;    // each uploaded document
constexpr int kPageSize = 10;
constexpr int kMaxPage = 1000;            // the leaderboard shows its first 10,000 places
constexpr std::int64_t kConfirmLinkSeconds = 7 * 86400;
constexpr std::int64_t kResetLinkSeconds = 3600;
// Upper bound for scores, coins and runs. Being 64-bit, it lets SetScore write the lowest 32-bit
// value as -kInt32Max - 1 without overflow.
constexpr std::int64_t kInt32Max = 2147483647;

// Login gives this one text for an unknown name, an account without a password and a wrong
// password, so the reply does not tell them apart.
const char* const kWrongPair = "The e-mail address or password you entered was incorrect";

// A missing field and an empty one look the same to the callers: both give "".
std::string Field(const Form& form, const char* name) {
  auto found = form.find(name);
  return found == form.end() ? std::string() : found->second;
}

Reply BadRequest(const std::string& why) {
  Reply r;
  r.status = 400;
  r.body = {{"status", false}, {"message", why}};
  return r;
}

Reply Unauthorised(const std::string& why) {
  Reply r;
  r.status = 401;
  r.body = {{"status", false}, {"message", why}};
  return r;
}

// The refusal the game shows in the server's own words: field name to texts.
Reply Refusal(const std::map<std::string, std::vector<std::string>>& errors) {
  Reply r;
  r.body["status"] = false;
  // Set before the loop so that "errors" is a JSON object even when the map is empty, not null.
  r.body["errors"] = Json::object();
  for (const auto& [field, texts] : errors) r.body["errors"][field] = texts;
  return r;
}

// Length checks of the fields that carry no rule of their own; "" when all are fine.
std::string CheckPlainFields(const Form& form, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string value = Field(form, name);
    // The limit here counts bytes, unlike the field rules, which count UTF-16 units. The first
    // offending field ends the check.
    if (value.size() > kMaxField || Utf16Length(value) < 0)
      return std::string(name) + " is too long or not UTF-8";
  }
  return "";
}

// An accepted field adds no key, so callers can test errors.empty() and still report several
// refused fields in one reply.
void AddIfRefused(std::map<std::string, std::vector<std::string>>& errors, const char* field,
                  const std::string& why) {
  if (!why.empty()) errors[field].push_back(why);
}

void AddClash(std::map<std::string, std::vector<std::string>>& errors, const Clash& clash) {
  if (clash.username) errors["username"].push_back("The username has already been taken.");
  if (clash.email) errors["email"].push_back("The email has already been taken.");
}

// A JSON string literal of UTF-8 text (already checked to be UTF-8 when it was stored).
void AppendJsonString(std::string& out, std::string_view text) {
  static const char* const hex = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
}

}  // namespace

// Wall-clock time rather than a steady clock, because link expiries and failure times are kept in
// the store and must still mean the same after a restart.
std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

GameService::GameService(Storage& storage, Mailer& mailer, const Settings& settings,
                         const EndpointTable& endpoints)
    : storage_(storage), mailer_(mailer), settings_(settings), endpoints_(endpoints) {
  // Gives a first URL from the configured port. With port 0 it is provisional until
  // GameServer::Bind reports the port it was given.
  ListeningOn(settings.port);
  // Hash of a random secret that is then dropped, made at the same cost as real passwords. Login
  // verifies against it when there is no password hash to check.
  dummyHash_ = HashPassword(NewSecret(), settings.hashCost);
}

// A configured public URL wins; otherwise one is made from the bind address. Trailing slashes are
// cut because the paths appended later begin with one. It rewrites publicUrl_ without a lock while
// request handlers read it, so it must run before serving starts.
void GameService::ListeningOn(int port) {
  publicUrl_ = settings_.publicUrl;
  if (publicUrl_.empty()) {
    // The address it listens on, as the game names its web site after the server's origin; a
    // wildcard address has no name of its own, so this machine's is used.
    std::string host = settings_.bind;
    if (host == "0.0.0.0" || host == "::") host = "localhost";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    publicUrl_ = "http://" + host + ":" + std::to_string(port);
  }
  while (!publicUrl_.empty() && publicUrl_.back() == '/') publicUrl_.pop_back();
}

// The token is passed in because the store holds its hash, from which it cannot be recovered.
// Login and Guest ask for the run count; EditAccount and UpdatePassword leave it out.
Json GameService::Identity(const Account& a, const std::string& token, bool withRun) const {
  Json j;
  j["status"] = true;
  j["api_token"] = token;
  j["uuid"] = a.uuid;
  j["username"] = a.username;
  j["email"] = a.email;
  j["mobile"] = a.mobile;
  // Tells the game whether a password exists at all; Guest creates accounts without one.
  j["passwordCheck"] = !a.passwordHash.empty();
  j["totalScore"] = a.totalScore;
  if (withRun) j["run"] = a.run;
  return j;
}

// The plain token exists just in the return value, so the caller must put it in the reply; it
// cannot be read back later.
std::string GameService::IssueToken(const Account& account, const std::string& device) {
  std::string token = NewSecret();
  storage_.PutToken(account.id, device.empty() ? "unknown device" : device, SecretHash(token));
  return token;
}

void GameService::SendConfirmation(const Account& account) {
  // Guests have no address, so there is nothing to confirm.
  if (account.email.empty()) return;
  const std::string secret = NewSecret();
  // Stored before the mail goes out, so the link already works when it arrives. The store gets the
  // hash, the mail the secret itself.
  storage_.PutMailToken(MailTokenKind::confirmEmail, SecretHash(secret), account.id,
                        NowSeconds() + kConfirmLinkSeconds);
  MailMessage mail;
  mail.to = account.email;
  mail.subject = "Confirm your Featherfall account";
  mail.body = "Hello " + account.username +
              ",\n\nplease confirm your e-mail address by opening this link:\n\n" + publicUrl_ +
              "/email/confirm?token=" + secret +
              "\n\nThe link works once, for seven days. If you did not make a Featherfall "
              "account, you can ignore this mail.\n";
  // A failed mail is logged and not passed on, so Register and EditAccount still report the change
  // they have already stored. Failures of the store above are not caught here.
  try {
    mailer_.Send(mail);
  } catch (const std::exception& e) {
    // A later login with the right password sends a fresh link.
    std::fprintf(stderr, "mail: the confirmation mail could not be sent: %s\n", e.what());
  }
}

Reply GameService::CheckVersion(const Form& form) {
  const std::string current = Field(form, "currentVersion");
  if (current.size() > kMaxField) return BadRequest("currentVersion is too long");
  auto newer = CompareVersions(current, settings_.latestVersion);
  auto older = CompareVersions(current, settings_.minimumVersion);
  if (!newer || !older) return BadRequest("currentVersion must be a dotted version such as 1.2.0");
  Reply r;
  // "status" says that an update exists, "isForce" that the game is below the minimum. With latest
  // 1.2.0 and minimum 1.0.0, a game at 1.1.0 gets true and false.
  r.body = {{"status", *newer < 0}, {"isForce", *older < 0}, {"path", settings_.updateUrl}};
  return r;
}

Reply GameService::Register(const Form& form) {
  const std::string username = Field(form, "username");
  // Lowered before it is checked and stored, so addresses that differ just in ASCII case end up
  // the same.
  const std::string email = LowerAscii(Field(form, "email"));
  const std::string mobile = Field(form, "mobile");
  const std::string password = Field(form, "password");
  std::map<std::string, std::vector<std::string>> errors;
  AddIfRefused(errors, "username", CheckUsername(username));
  AddIfRefused(errors, "email", CheckEmail(email));
  AddIfRefused(errors, "mobile", CheckMobile(mobile));
  AddIfRefused(errors, "newPassword", CheckPassword(password));
  if (!errors.empty()) return Refusal(errors);

  NewAccount fresh;
  fresh.uuid = NewUuid();
  fresh.username = username;
  fresh.email = email;
  fresh.mobile = mobile;
  // Hashing is slow and takes much memory by design, so it waits until the cheap field checks have
  // passed.
  fresh.passwordHash = HashPassword(password, settings_.hashCost);
  Account created;
  // Whether name and address are free is decided by the creation itself. A separate lookup
  // beforehand would leave a gap in which another request could take them.
  Clash clash = storage_.CreateAccount(fresh, &created);
  if (clash.any()) {
    AddClash(errors, clash);
    return Refusal(errors);
  }
  // The token is given out before the address is confirmed; Login is where confirmation is
  // demanded.
  const std::string token = IssueToken(created, "registration");
  SendConfirmation(created);
  Reply r;
  r.body = {{"status", true}, {"uuid", created.uuid}, {"api_token", token}};
  return r;
}

// Either count is enough to block: one follows a name across addresses, the other an address
// across names. With a limit of 5 per user, five failures inside the window make the sixth attempt
// refused. The window slides, so old failures drop out by themselves.
bool GameService::LoginLimited(const std::string& username, const std::string& address) {
  const std::int64_t since = NowSeconds() - settings_.loginFailureWindowSeconds;
  return storage_.CountFailures("user:" + LowerAscii(username), since) >=
             settings_.loginFailuresPerUser ||
         storage_.CountFailures("addr:" + address, since) >= settings_.loginFailuresPerAddress;
}

void GameService::NoteFailure(const std::string& username, const std::string& address) {
  const std::int64_t now = NowSeconds();
  // The prefixes and the lower-casing must match those in LoginLimited and Login, or failures
  // would be counted under one key and looked up under another.
  storage_.AddFailure("user:" + LowerAscii(username), now);
  storage_.AddFailure("addr:" + address, now);
}

Reply GameService::Login(const Form& form, const std::string& address) {
  const std::string username = Field(form, "username");
  const std::string password = Field(form, "password");
  std::string bad = CheckPlainFields(
      form, {"username", "password", "operatingSystem", "deviceModel", "deviceUniqueIdentifier"});
  if (!bad.empty()) return BadRequest(bad);
  if (username.empty() || password.empty()) return Unauthorised(kWrongPair);
  // Comes before the password check, so a blocked attempt costs no hashing and even the right
  // password is refused. Blocked attempts are not noted as failures, so they do not prolong the
  // block.
  if (LoginLimited(username, address)) {
    Reply r;
    r.status = 429;
    r.body = {{"status", false},
              {"message", "Too many failed logins. Please wait a few minutes and try again."}};
    return r;
  }
  auto account = storage_.FindByLogin(username);
  bool ok = false;
  if (account && !account->passwordHash.empty()) {
    ok = VerifyPassword(password, account->passwordHash);
  } else {
    // The result is ignored. The call spends about the time of a real check, so a quick answer
    // does not show that the name is unknown.
    VerifyPassword(password, dummyHash_);
  }
  if (!ok) {
    // Names without an account are counted too, so guessing names also uses up the address's
    // allowance.
    NoteFailure(username, address);
    return Unauthorised(kWrongPair);
  }
  // Clears the name's count alone. The address keeps its failures, so one good login does not wipe
  // out those made against other names.
  storage_.ClearFailures("user:" + LowerAscii(username));
  // Reached just after a correct password, so a stranger cannot trigger these mails by name alone.
  // Accounts without an address pass straight on.
  if (!account->email.empty() && !account->emailConfirmed) {
    SendConfirmation(*account);
    return Refusal({{"email",
                     {"Please confirm your e-mail address first: we have sent you a new "
                      "confirmation link."}}});
  }
  const std::string token = IssueToken(*account, Field(form, "deviceUniqueIdentifier"));
  Reply r;
  r.body = Identity(*account, token, true);
  return r;
}

Reply GameService::Guest(const Form& form) {
  std::string bad =
      CheckPlainFields(form, {"operatingSystem", "deviceModel", "deviceUniqueIdentifier"});
  if (!bad.empty()) return BadRequest(bad);
  const std::string device = Field(form, "deviceUniqueIdentifier");
  if (device.empty()) return BadRequest("deviceUniqueIdentifier is required");
  // A device that already has a guest account gets that one back, with a new token.
  auto account = storage_.FindGuestByDevice(device);
  // Each round draws a new uuid and so a new name. After a clash the device is looked up again: if
  // a parallel request made the guest, that one is used, otherwise the next round tries another
  // name.
  for (int attempt = 0; !account && attempt < 8; ++attempt) {
    NewAccount fresh;
    fresh.uuid = NewUuid();
    fresh.guest = true;
    fresh.guestDevice = device;
    // A name by the user-name rules: letters, then digits from the random uuid.
    std::string digits;
    // Takes the first eight digits of the uuid and pads with zeros if there are fewer.
    // 3f2a91c0-5b7e-4d18... gives 32910574, hence Guest32910574, 13 characters and within the 3 to
    // 50 allowed.
    for (char c : fresh.uuid)
      if (c >= '0' && c <= '9' && digits.size() < 8) digits += c;
    while (digits.size() < 8) digits += '0';
    fresh.username = "Guest" + digits;
    Account created;
    if (!storage_.CreateAccount(fresh, &created).any())
      account = created;
    else
      account = storage_.FindGuestByDevice(device);  // another request made it meanwhile
  }
  if (!account) return BadRequest("no guest name is free; please try again");
  const std::string token = IssueToken(*account, device);
  Reply r;
  r.body = Identity(*account, token, true);
  return r;
}

// Exactly one outcome is meant for use: callers must test account first and return refusal when it
// is not set.
GameService::Authenticated GameService::Authenticate(const Form& form) {
  Authenticated result;
  const std::string uuid = Field(form, "uuid");
  const std::string token = Field(form, "api_token");
  // Missing or oversized values are turned away before the store is asked.
  if (uuid.empty() || token.empty() || uuid.size() > kMaxField || token.size() > kMaxField) {
    result.refusal = Unauthorised("Please sign in again");
    return result;
  }
  auto account = storage_.FindByUuid(uuid);
  // An account can hold several tokens, and a match with one of them is enough. An unknown uuid
  // and a wrong token get the same answer.
  if (!account || !MatchesAny(token, storage_.TokenHashes(account->id))) {
    result.refusal = Unauthorised("Please sign in again");
    return result;
  }
  result.account = account;
  return result;
}

// Everything is checked before SaveProgress runs, so a single bad field leaves the stored progress
// untouched.
Reply GameService::SetScore(const Form& form) {
  auto auth = Authenticate(form);
  if (!auth.account) return auth.refusal;
  const std::string levelScores = Field(form, "levelScores");
  const std::string gunInfo = Field(form, "gunInfo");
  // Bounds the size in bytes before any JSON is parsed.
  if (levelScores.size() > kMaxDocument || gunInfo.size() > kMaxDocument)
    return BadRequest("a document is too long");
  // Indexes count from zero: levels 0 to 14 and groups 0 to 3, ends included. A value out of range
  // or not a number gives no result.
  auto level = ParseFormInteger(Field(form, "currentLevelIndex"), 0, 14);
  auto group = ParseFormInteger(Field(form, "currentGroupIndex"), 0, 3);
  auto total = ParseFormInteger(Field(form, "totalScore"), 0, kInt32Max);
  // Coins are the one figure here that may be negative.
  auto coin = ParseFormInteger(Field(form, "playerCoin"), -kInt32Max - 1, kInt32Max);
  auto run = ParseFormInteger(Field(form, "run"), 0, kInt32Max);
  if (!level || !group) return BadRequest("currentLevelIndex and currentGroupIndex must be a level and a group");
  if (!total || !coin || !run) return BadRequest("totalScore, playerCoin and run must be integers");
  std::string why = CheckLevelScores(levelScores);
  // Keeps the first complaint; the gun document is looked at when the level scores have passed.
  if (why.empty()) why = CheckGunInfo(gunInfo);
  if (!why.empty()) return BadRequest(why);
  Progress p;
  p.levelIndex = static_cast<int>(*level);
  p.groupIndex = static_cast<int>(*group);
  // Compacted after the checks, so the stored text carries no needless white space.
  p.levelScores = CompactJson(levelScores);
  p.gunInfo = CompactJson(gunInfo);
  p.totalScore = *total;
  p.coin = *coin;
  p.run = *run;
  storage_.SaveProgress(auth.account->id, p);
  Reply r;
  r.body = {{"status", true}};
  return r;
}

Reply GameService::LevelScores(const Form& form) {
  auto auth = Authenticate(form);
  if (!auth.account) return auth.refusal;
  auto p = storage_.LoadProgress(auth.account->id);
  Reply r;
  // Nothing uploaded yet: the game keeps what it has and sends it (said apart from a refusal).
  if (!p) {
    r.body = {{"status", false}, {"progressStored", false}, {"message", "No progress is stored for this account yet"}};
    return r;
  }
  // The documents return in the compacted form SetScore stored. The run count is not included; the
  // game gets it from Login or Guest.
  r.body = {{"status", true},
            {"levelScores", p->levelScores},
            {"currentLevelIndex", p->levelIndex},
            {"currentGroupIndex", p->groupIndex},
            {"playerCoin", p->coin},
            {"gunInfo", p->gunInfo},
            {"totalScore", p->totalScore}};
  return r;
}

Reply GameService::TopScore(const Form& form) {
  auto page = ParseFormInteger(Field(form, "page"), 1, kMaxPage);
  if (!page) return BadRequest("page must be a number from 1 to " + std::to_string(kMaxPage));
  // Pages count from 1, so page 3 starts at offset 20. With the page limit the offset stays at
  // 9990 or below.
  const int offset = static_cast<int>(*page - 1) * kPageSize;
  // Asks for one row more than a page holds: an eleventh row proves there is a next page without a
  // separate count.
  auto rows = storage_.TopScores(offset, kPageSize + 1);
  // Must be worked out before the extra row is cut off below. The last permitted page never offers
  // a next one, even if more rows exist, since that request would be refused.
  const bool more = static_cast<int>(rows.size()) > kPageSize && *page < kMaxPage;
  if (static_cast<int>(rows.size()) > kPageSize) rows.resize(kPageSize);
  // Every player who opens the leaderboard asks for it, so the answer is written as text
  // directly. The game reads each entry by position: rank, name, score.
  const std::string pageUrl = publicUrl_ + endpoints_.PathOf("TopScore") + "?page=";
  Reply r;
  std::string& out = r.text;
  // A rough estimate that saves reallocations; longer names just make the string grow.
  out.reserve(160 + rows.size() * 64);
  out += "{\"status\":true,\"current_page\":";
  out += std::to_string(*page);
  out += ",\"data\":[";
  for (size_t i = 0; i < rows.size(); ++i) {
    out += i == 0 ? "{\"rank\":" : ",{\"rank\":";
    // Rank is the place in the order: the first row of page 3 is 20 + 0 + 1 = 21. Players with
    // equal scores still get different ranks.
    out += std::to_string(offset + static_cast<int>(i) + 1);
    out += ",\"username\":";
    // Names go through the escaper because this text is sent as it stands, without the JSON
    // library.
    AppendJsonString(out, rows[i].username);
    out += ",\"totalScore\":";
    out += std::to_string(rows[i].totalScore);
    out += '}';
  }
  out += "],\"links\":{\"prev\":";
  if (*page > 1) {
    AppendJsonString(out, pageUrl + std::to_string(*page - 1));
  } else {
    out += "null";
  }
  out += ",\"next\":";
  if (more) {
    AppendJsonString(out, pageUrl + std::to_string(*page + 1));
  } else {
    out += "null";
  }
  out += "}}";
  return r;
}

Reply GameService::EditAccount(const Form& form) {
  auto auth = Authenticate(form);
  if (!auth.account) return auth.refusal;
  std::string bad = CheckPlainFields(form, {"operatingSystem", "deviceModel", "deviceUniqueIdentifier"});
  if (!bad.empty()) return BadRequest(bad);
  const std::string username = Field(form, "username");
  const std::string email = LowerAscii(Field(form, "email"));
  const std::string mobile = Field(form, "mobile");
  std::map<std::string, std::vector<std::string>> errors;
  AddIfRefused(errors, "email", CheckEmail(email));
  AddIfRefused(errors, "username", CheckUsername(username));
  AddIfRefused(errors, "mobile", CheckMobile(mobile));
  if (!errors.empty()) return Refusal(errors);
  Clash clash = storage_.UpdateProfile(auth.account->id, username, email, mobile);
  if (clash.any()) {
    AddClash(errors, clash);
    return Refusal(errors);
  }
  // Read again so that the reply shows what is stored. No result means the account vanished in
  // between.
  auto updated = storage_.FindByUuid(auth.account->uuid);
  if (!updated) return Unauthorised("Please sign in again");
  // auth.account still holds the values from before the update, so this compares old with new, and
  // an unchanged address causes no mail.
  if (updated->email != auth.account->email) SendConfirmation(*updated);
  Reply r;
  r.body = Identity(*updated, Field(form, "api_token"), false);
  return r;
}

Reply GameService::UpdatePassword(const Form& form, const std::string& address) {
  auto auth = Authenticate(form);
  if (!auth.account) return auth.refusal;
  const Account& a = *auth.account;
  const std::string current = Field(form, "currentPassword");
  const std::string fresh = Field(form, "newPassword");
  const std::string confirm = Field(form, "confirmPassword");
  // The new password needs no test here, as CheckPassword limits it to 50 units.
  if (current.size() > kMaxField || confirm.size() > kMaxField)
    return BadRequest("a password is too long");
  std::map<std::string, std::vector<std::string>> errors;
  // An account without a password, such as a guest's, has nothing to verify and may set its first
  // one with the token alone.
  if (!a.passwordHash.empty()) {
    if (LoginLimited(a.username, address)) {
      Reply r;
      r.status = 429;
      r.body = {{"status", false},
                {"message", "Too many failed attempts. Please wait a few minutes and try again."}};
      return r;
    }
    if (!VerifyPassword(current, a.passwordHash)) {
      // Counts toward the same limits as failed logins, so wrong guesses here can block Login too,
      // and the other way round.
      NoteFailure(a.username, address);
      errors["currentPassword"].push_back("The current password is not correct.");
    }
  }
  AddIfRefused(errors, "newPassword", CheckPassword(fresh));
  if (fresh != confirm)
    errors["newPassword"].push_back("The new password and its confirmation do not match.");
  if (!errors.empty()) return Refusal(errors);
  const std::string token = Field(form, "api_token");
  // The caller's token goes back in the reply, so its hash is handed over with the new password;
  // ResetPassword has no such token and passes an empty text.
  storage_.SetPassword(a.id, HashPassword(fresh, settings_.hashCost), SecretHash(token));
  auto updated = storage_.FindByUuid(a.uuid);
  if (!updated) return Unauthorised("Please sign in again");
  Reply r;
  r.body = Identity(*updated, token, false);
  return r;
}

PageOutcome GameService::RequestPasswordReset(const std::string& who, const std::string& address) {
  const char* const sent =
      "If an account with that name or address exists, we have sent a link to its e-mail "
      "address. The link works once, for one hour.";
  if (who.empty() || who.size() > kMaxField || Utf16Length(who) < 0)
    return {false, "Please enter your user name or e-mail address."};
  const std::int64_t now = NowSeconds();
  const std::int64_t since = now - settings_.loginFailureWindowSeconds;
  // Each request counts, so the page cannot be used to flood anyone's mailbox.
  if (storage_.CountFailures("reset:" + address, since) >= settings_.loginFailuresPerAddress)
    return {false, "Too many requests. Please wait a few minutes and try again."};
  // Noted before the account is looked up, so requests for unknown names use up the address's
  // allowance as well.
  storage_.AddFailure("reset:" + address, now);
  auto account = storage_.FindByLogin(who);
  // Same words as after a real mail, so the page does not reveal whether the account exists or has
  // an address.
  if (!account || account->email.empty()) return {true, sent};
  // A second limit, tied to the account, holds back mails to one mailbox even when the requests
  // come from many addresses.
  const std::string key = "resetmail:" + account->uuid;
  if (storage_.CountFailures(key, since) >= settings_.loginFailuresPerUser) return {true, sent};
  storage_.AddFailure(key, now);
  const std::string secret = NewSecret();
  storage_.PutMailToken(MailTokenKind::resetPassword, SecretHash(secret), account->id,
                        now + kResetLinkSeconds);
  MailMessage mail;
  mail.to = account->email;
  mail.subject = "Reset your Featherfall password";
  mail.body = "Hello " + account->username +
              ",\n\nsomeone asked to reset the password of your Featherfall account. To choose a "
              "new password, open this link:\n\n" +
              publicUrl_ + "/password/reset?token=" + secret +
              "\n\nThe link works once, for one hour. If you did not ask for it, ignore this "
              "mail: your password stays as it is.\n";
  // Unlike in SendConfirmation, a failed mail is reported, because without it the request has
  // achieved nothing. The noted requests still count.
  try {
    mailer_.Send(mail);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mail: the reset mail could not be sent: %s\n", e.what());
    return {false, "The mail could not be sent. Please try again later."};
  }
  return {true, sent};
}

PageOutcome GameService::ResetPassword(const std::string& token, const std::string& password,
                                       const std::string& confirmation) {
  // The password checks come before the token is taken, since taking it uses up the link. A typing
  // mistake thus leaves the link good for another try.
  std::string why = CheckPassword(password);
  if (!why.empty()) return {false, why};
  if (password != confirmation) return {false, "The two passwords do not match."};
  if (token.empty() || token.size() > kMaxField) return {false, "This link is not valid."};
  auto id = storage_.TakeMailToken(MailTokenKind::resetPassword, SecretHash(token), NowSeconds());
  if (!id) return {false, "This link has expired or has already been used. Please ask for a new one."};
  storage_.SetPassword(*id, HashPassword(password, settings_.hashCost), "");
  // The link came through the mailbox, which proves the address as well.
  storage_.ConfirmEmail(*id);
  return {true, "Your password has been changed. You can sign in from the game now."};
}

// Peeks without taking the token, because opening the form must leave the link usable for the
// submission that follows.
bool GameService::ResetLinkUsable(const std::string& token) {
  if (token.empty() || token.size() > kMaxField) return false;
  return storage_.PeekMailToken(MailTokenKind::resetPassword, SecretHash(token), NowSeconds())
      .has_value();
}

PageOutcome GameService::ConfirmEmail(const std::string& token) {
  if (token.empty() || token.size() > kMaxField) return {false, "This link is not valid."};
  // Taking the token makes the link work once: opening it a second time gets the refusal below,
  // although the address stays confirmed.
  auto id = storage_.TakeMailToken(MailTokenKind::confirmEmail, SecretHash(token), NowSeconds());
  if (!id) return {false, "This link has expired or has already been used."};
  storage_.ConfirmEmail(*id);
  return {true, "Your e-mail address is confirmed. You can sign in from the game now."};
}

}  // namespace backend

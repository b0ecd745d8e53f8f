// Progress upload and download, and the leaderboard, against the running server.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backend/server_fixture.h"

namespace backend_test {
namespace {

// Drives a running server over HTTP as the game would: guests sign in, upload progress with
// setScore, and read it back through levelScores, TopScore or a second sign-in. Each test starts
// its own server, so accounts and rankings do not carry over. Identity holds the two fields that
// prove who is asking, while Replace and Without derive faulty forms from a good one. Refusals are
// followed by a read, to show that the stored progress did not change.
Fields Identity(const RunningServer::Player& p) {
  return {{"uuid", p.uuid}, {"api_token", p.token}};
}

// Works on its own copy, so one good form can serve many cases. Each field with the key gets the
// value, and a key not found is appended, so the result holds it either way.
Fields Replace(Fields form, const std::string& key, const std::string& value) {
  bool found = false;
  for (auto& [k, v] : form)
    if (k == key) {
      v = value;
      found = true;
    }
  if (!found) form.emplace_back(key, value);
  return form;
}

// Removes each field with the key, which tests a missing field as opposed to an empty one.
Fields Without(Fields form, const std::string& key) {
  std::erase_if(form, [&](const auto& field) { return field.first == key; });
  return form;
}

TEST(LevelScores, GivesBackWhatWasStoredLastWithTheDocumentsAsStrings) {
  RunningServer server;
  auto player = server.Guest("device-1");
  // Nothing stored yet: "status" false, so the game keeps its own progress.
  Answer none = server.Post("levelScores", Identity(player));
  ASSERT_EQ(none.status, 200);
  // Having no progress is a normal answer: HTTP 200 with a false "status" and no "errors".
  EXPECT_EQ(none.json["status"], false);
  EXPECT_FALSE(none.json.contains("errors"));

  // An earlier upload with other documents and a score of 20, so that the answer below can only
  // match if the second upload replaced it.
  ASSERT_EQ(server.Post("setScore", UploadForm(player, 20, LevelScoresDocument(20),
                                               GunInfoDocument(30)))
                .json["status"],
            true);
  const std::string levels = LevelScoresDocument(135);
  const std::string guns = GunInfoDocument(12);
  Answer upload = server.Post("setScore", UploadForm(player, 135, levels, guns));
  ASSERT_EQ(upload.status, 200) << upload.body;
  EXPECT_EQ(upload.json["status"], true);

  Answer a = server.Post("levelScores", Identity(player));
  ASSERT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(a.json["status"], true);
  // These three come from UploadForm, which fills in the fields not passed to it.
  EXPECT_EQ(a.json["currentLevelIndex"], 1);
  EXPECT_EQ(a.json["currentGroupIndex"], 0);
  EXPECT_EQ(a.json["playerCoin"], 250);
  // The documents must arrive as JSON strings holding JSON text, not as nested objects, and come
  // back character for character.
  ASSERT_TRUE(a.json["levelScores"].is_string());
  ASSERT_TRUE(a.json["gunInfo"].is_string());
  EXPECT_EQ(a.json["levelScores"], levels);
  EXPECT_EQ(a.json["gunInfo"], guns);
  // The game unwraps the members by dropping the outer quotes and every backslash.
  const std::string text = a.json["levelScores"].dump();
  // For example, "{\"AllGroups\":1}" with its outer quotes becomes {"AllGroups":1}. This gives the
  // document back only as long as the document has no backslash of its own.
  std::string unwrapped;
  for (char c : text.substr(1, text.size() - 2))
    if (c != '\\') unwrapped += c;
  EXPECT_EQ(unwrapped, levels);

  // The total score and run counter reach the account.
  Answer guest = server.Post("guest", {{"deviceUniqueIdentifier", "device-1"}});
  // Signing in again with the same device identifier finds the same account, now with the score of
  // the last upload.
  EXPECT_EQ(guest.json["totalScore"], 135);
}

TEST(SetScore, RefusesBadUploadsAndStoresNothing) {
  RunningServer server;
  auto player = server.Guest("device-1");
  const std::string levels = LevelScoresDocument(40);
  const std::string guns = GunInfoDocument();
  // Accepted as it stands, so each case below, which changes a single field of it, is refused for
  // that change alone.
  const Fields good = UploadForm(player, 40, levels, guns);
  ASSERT_EQ(server.Post("setScore", good).json["status"], true);

  nlohmann::ordered_json threeGroups = nlohmann::ordered_json::parse(levels);
  // Indexes count from 0: this drops the fourth group and leaves three.
  threeGroups["AllGroups"].erase(3);
  nlohmann::ordered_json shortGroup = nlohmann::ordered_json::parse(levels);
  // Drops the fifteenth level of the second group, leaving fourteen, while the other groups stay
  // whole.
  shortGroup["AllGroups"][1].erase(14);
  nlohmann::ordered_json numberLevel = nlohmann::ordered_json::parse(levels);
  // Levels are stored as strings, so even a sensible value is refused when it comes as a bare
  // number.
  numberLevel["AllGroups"][0][0] = 40;
  nlohmann::ordered_json fractionLevel = nlohmann::ordered_json::parse(levels);
  fractionLevel["AllGroups"][0][0] = "4.5";
  nlohmann::ordered_json fourGuns = nlohmann::ordered_json::parse(guns);
  fourGuns["AllGuns"].erase(4);
  nlohmann::ordered_json twoColts = nlohmann::ordered_json::parse(guns);
  // The document stays at five weapons, so a check of the count alone would let it through.
  twoColts["AllGuns"][2]["type"] = "colt";
  nlohmann::ordered_json badAmmo = nlohmann::ordered_json::parse(guns);
  badAmmo["AllGuns"][1]["defaultAmmo"] = "lots";
  nlohmann::ordered_json badState = nlohmann::ordered_json::parse(guns);
  badState["AllGuns"][1]["state"] = "stolen";

  // The index cases sit just past the edge: levels run from 0 to 14 and groups from 0 to 3. In the
  // last case the leading spaces keep the JSON valid, so only its length can be the reason for
  // refusal.
  const struct {
    const char* what;
    Fields form;
  } cases[] = {
      {"levelScores not JSON", Replace(good, "levelScores", "{\"AllGroups\":[")},
      {"three groups", Replace(good, "levelScores", threeGroups.dump())},
      {"fourteen levels", Replace(good, "levelScores", shortGroup.dump())},
      {"a level as a number", Replace(good, "levelScores", numberLevel.dump())},
      {"a level as a fraction", Replace(good, "levelScores", fractionLevel.dump())},
      {"gunInfo not JSON", Replace(good, "gunInfo", "guns")},
      {"four weapons", Replace(good, "gunInfo", fourGuns.dump())},
      {"a weapon twice", Replace(good, "gunInfo", twoColts.dump())},
      {"ammunition not a number", Replace(good, "gunInfo", badAmmo.dump())},
      {"unknown weapon state", Replace(good, "gunInfo", badState.dump())},
      {"score not an integer", Replace(good, "totalScore", "12.5")},
      {"score as words", Replace(good, "totalScore", "many")},
      {"coins missing", Without(good, "playerCoin")},
      {"run missing", Without(good, "run")},
      {"level index outside the group", Replace(good, "currentLevelIndex", "15")},
      {"group index outside the groups", Replace(good, "currentGroupIndex", "4")},
      {"document past its limit", Replace(good, "gunInfo", std::string(16500, ' ') + guns)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Answer a = server.Post("setScore", c.form);
    EXPECT_EQ(a.status, 400) << a.body;
    EXPECT_EQ(a.json["status"], false);
    EXPECT_TRUE(a.json["message"].is_string());
  }
  // After all the refusals the documents of the one good upload are still there.
  Answer stored = server.Post("levelScores", Identity(player));
  EXPECT_EQ(stored.json["levelScores"], levels);
  EXPECT_EQ(stored.json["gunInfo"], guns);
}

TEST(SetScore, WrongOrMissingTokensAre401) {
  RunningServer server;
  auto player = server.Guest("device-1");
  // A second real account supplies a uuid and a token that are valid by themselves but do not
  // belong with the first player's.
  auto other = server.Guest("device-2");
  const Fields good = UploadForm(player, 40, LevelScoresDocument(40), GunInfoDocument());
  // The last form is the right token with one character added, which a comparison of the beginning
  // alone would accept.
  for (const Fields& form :
       {Replace(good, "api_token", std::string(64, 'a')), Replace(good, "api_token", ""),
        Without(good, "api_token"), Without(good, "uuid"), Replace(good, "uuid", other.uuid),
        Replace(good, "api_token", player.token + "0")}) {
    EXPECT_EQ(server.Post("setScore", form).status, 401);
  }
  for (const Fields& form : {Fields{{"uuid", player.uuid}}, Fields{{"api_token", player.token}},
                             Fields{{"uuid", player.uuid}, {"api_token", other.token}}}) {
    Answer a = server.Post("levelScores", form);
    EXPECT_EQ(a.status, 401);
    // A refusal must not carry the progress along with its 401.
    EXPECT_FALSE(a.json.contains("levelScores"));
  }
  // An account without progress yet is told apart from a refusal.
  const Answer none = server.Post("levelScores", Identity(player));
  EXPECT_EQ(none.json["status"], false);
  // It also shows that none of the refused uploads above stored anything for this player.
  EXPECT_EQ(none.json["progressStored"], false);
}

TEST(SetScore, ConcurrentUploadsOfManyAccountsLoseNothing) {
  RunningServer server;
  constexpr int kPlayers = 40;
  constexpr int kRounds = 5;
  std::vector<RunningServer::Player> players;
  // All guests are signed in before the threads start, since they read this vector and it must not
  // grow under them.
  for (int i = 0; i < kPlayers; ++i) players.push_back(server.Guest("device-" + std::to_string(i)));

  std::atomic<int> confirmed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 1; round <= kRounds; ++round) {
        // Scores never repeat between players: player 3 sends 3001 to 3005, player 4 starts at
        // 4001. A document that ended up in the wrong account would therefore show.
        const int score = 1000 * i + round;
        Answer a = server.Post("setScore", UploadForm(players[i], score,
                                                      LevelScoresDocument(score),
                                                      GunInfoDocument(round)));
        if (a.status == 200 && a.json["status"] == true) ++confirmed;
        else ADD_FAILURE() << a.status << " " << a.body;
      }
    });
  }
  for (auto& t : threads) t.join();
  // 40 players with 5 rounds each make 200 confirmed uploads.
  EXPECT_EQ(confirmed.load(), kPlayers * kRounds);
  // Each account holds its own last upload, whole.
  for (int i = 0; i < kPlayers; ++i) {
    Answer a = server.Post("levelScores", Identity(players[i]));
    // One player's rounds run in turn on one thread, so the last is known although the players
    // overlap: player 3 must end with 3005.
    const int score = 1000 * i + kRounds;
    EXPECT_EQ(a.json["levelScores"], LevelScoresDocument(score)) << i;
    EXPECT_EQ(a.json["gunInfo"], GunInfoDocument(kRounds)) << i;
  }
  Answer top = server.Post("TopScore", {{"page", "1"}});
  ASSERT_EQ(top.json["data"].size(), 10u);
  // The last player leads with 1000 * 39 + 5 = 39005.
  EXPECT_EQ(top.json["data"][0].at("totalScore"), 1000 * (kPlayers - 1) + kRounds);
}

TEST(TopScore, PagesOfTenByScoreWithStableTiesAndLinks) {
  RunningServer server;
  // 23 players; three pairs share a score, and the earlier account ranks first.
  std::vector<RunningServer::Player> players;
  for (int i = 0; i < 23; ++i) {
    players.push_back(server.Guest("device-" + std::to_string(i)));
    // Integer division pairs the players: 0 and 1 get 100, 20 and 21 get 1100, and 22 alone gets
    // 1200.
    const int score = 100 * (i / 2 + 1);
    ASSERT_EQ(server.Post("setScore", UploadForm(players.back(), score, LevelScoresDocument(),
                                                 GunInfoDocument()))
                  .json["status"],
              true);
  }
  Answer page1 = server.Post("TopScore", {{"page", "1"}});
  ASSERT_EQ(page1.status, 200) << page1.body;
  const auto& data = page1.json["data"];
  ASSERT_EQ(data.size(), 10u);
  // The game reads each entry by position: second member the name, third the score.
  auto second = [](const nlohmann::ordered_json& e) { return std::next(e.begin())->get<std::string>(); };
  // Positions mean something only because ordered_json keeps the members in the order they were
  // sent; the plain json type would sort them by key.
  auto third = [](const nlohmann::ordered_json& e) { return std::next(e.begin(), 2)->get<int>(); };
  EXPECT_EQ(second(data[0]), players[22].username);
  EXPECT_EQ(third(data[0]), 1200);
  // Players 20 and 21 both have 1100, and 20 signed in first.
  EXPECT_EQ(second(data[1]), players[20].username);
  EXPECT_EQ(second(data[2]), players[21].username);
  EXPECT_EQ(third(data[1]), third(data[2]));
  // Neighbours may be equal because of the ties, so the scores must only never rise.
  for (size_t i = 1; i < data.size(); ++i) EXPECT_GE(third(data[i - 1]), third(data[i]));
  EXPECT_TRUE(page1.json["links"]["prev"].is_null());
  ASSERT_TRUE(page1.json["links"]["next"].is_string());
  // The server was given port 0 and took a free one: the links name the one it took.
  EXPECT_EQ(page1.json["links"]["next"].get<std::string>().rfind(
                "http://127.0.0.1:" + std::to_string(server.port()) + "/", 0),
            0u)
      << page1.json["links"]["next"];
  // Following the link must work as it stands: its path is posted to, with the page number in the
  // body.
  EXPECT_EQ(server.PostRaw(PathOf(page1.json["links"]["next"]), "page=2",
                           "application/x-www-form-urlencoded")
                .status,
            200);

  // 23 players fill two pages of ten and leave three. Players 0 and 1 tie at 100, so player 1
  // comes last.
  Answer page3 = server.Post("TopScore", {{"page", "3"}});
  ASSERT_EQ(page3.json["data"].size(), 3u);
  EXPECT_EQ(second(page3.json["data"][2]), players[1].username);
  EXPECT_TRUE(page3.json["links"]["prev"].is_string());
  EXPECT_TRUE(page3.json["links"]["next"].is_null());

  // A page past the end is an empty list, not an error.
  Answer page4 = server.Post("TopScore", {{"page", "4"}});
  EXPECT_TRUE(page4.json["data"].empty());
  EXPECT_TRUE(page4.json["links"]["next"].is_null());

  // Zero, a negative number, a word, an empty value, a fraction and a number too large for 32 bits
  // are each refused, not rounded or moved to the nearest page.
  for (const char* bad : {"0", "-1", "two", "", "1.5", "99999999999"})
    EXPECT_EQ(server.Post("TopScore", {{"page", bad}}).status, 400) << bad;
  // A missing page is refused too; it does not default to the first.
  EXPECT_EQ(server.Post("TopScore", {}).status, 400);
}

}  // namespace
}  // namespace backend_test

// Progress upload and download against a local game server: the confirmation rule, the
// identity checks, one upload in flight at a time, what a download stores, and the three mends
// (unsaved from the start of an upload; a damaged download changes nothing; documents decoded
// as the JSON strings they are).
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/sync_answers.h"
#include "server_fixture.h"

using namespace server_tests;
using Json = nlohmann::ordered_json;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

// Progress kept in LocalDB is uploaded and downloaded through LevelScores, with a LocalServer
// playing the game server. The fixture points the game at that server, opens the menu and signs
// in; a test then sets the answers, changes stored values, and runs Upload or Fetch to the end.
// Afterwards it compares three things: the stored values, the messages and panel the player sees,
// and the requests the server recorded. Tests about overlapping uploads call CallSetScore directly
// and run frames until the server has a given number of requests, since Upload would wait for the
// exchange to finish.
const std::string kNoConnection = "Please check your internet connection and try again";

// What the download may change, read back from the store.
struct Local {
    std::string level, group, levels, coin, guns, login;
    // The defaulted comparison covers all six strings, so one expectation notices a change in
    // whichever of them a download touched.
    bool operator==(const Local&) const = default;
};
// The LocalDB functions read when called without an argument and store when given one; this takes
// a snapshot without changing anything. The order must match the members of Local, because the
// values are filled in by position.
Local ReadLocal() {
    return {LocalDB::LevelNo(), LocalDB::GroupNo(), LocalDB::GroupsLevelInfo(), LocalDB::PlayerCoin(),
            LocalDB::GunsInfo(), LocalDB::IsLogin()};
}

// Builds the body of a confirmed download. The two documents travel as JSON text inside a string:
// an object is dumped first, while a value that is already a string goes in unchanged, which lets
// a test plant a broken document such as "{\"0\":". Level, group and coin are Json values so that
// a row can pass the wrong type.
std::string Download(const Json& levelScores, const Json& gunInfo, Json level = 7, Json group = 1,
                     Json coin = "250") {
    Json answer;
    answer["status"] = true;
    answer["currentLevelIndex"] = level;
    answer["currentGroupIndex"] = group;
    answer["levelScores"] = levelScores.is_string() ? levelScores : Json(levelScores.dump());
    answer["playerCoin"] = coin;
    answer["gunInfo"] = gunInfo.is_string() ? gunInfo : Json(gunInfo.dump());
    return answer.dump();
}

class ScoreSync : public ServerTest {
protected:
    // The server is a member, so it is already listening when SetUp asks for its origin.
    void SetUp() override {
        UseServer(server.origin());
        OpenMenu(false);
        h.Frame();
        SignedIn();
    }
    // Waits for all exchanges, including a follow-up upload. Unlike Fetch it does not close
    // messages first, so a test that checks them after several uploads has to do that itself.
    void Upload(bool backToLogin = false) {
        LevelScores::Instance->CallSetScore(backToLogin);
        ASSERT_TRUE(ExchangesFinish());
        h.Frame();
    }
    void Fetch() {
        CloseMessages();
        LevelScores::Instance->GetLevelInfo();
        ASSERT_TRUE(ExchangesFinish());
        h.Frame();
    }
    LocalServer server;
};

}  // namespace

TEST_F(ScoreSync, UploadSendsTheWholeProgressAndOnlyTheLiteralTrueConfirmsIt) {
    LocalDB::LevelNo("3");
    LocalDB::GroupNo("1");
    LocalDB::PlayerScore("420");
    LocalDB::PlayerCoin("75");
    LocalDB::TotalApplicationRun(9);
    server.Answer("/api/setScore", Answer{200, R"({"status":true})"});
    Upload();
    ASSERT_EQ(server.CountOf("/api/setScore"), 1);
    // Copied out, because received() returns a temporary vector that is gone at the end of the
    // statement.
    const Fields fields = server.received().back().fields;
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"uuid", "api_token", "currentLevelIndex", "currentGroupIndex",
                                               "levelScores", "totalScore", "playerCoin", "gunInfo", "run"}));
    EXPECT_EQ(fields[0].second, "uuid-1");
    EXPECT_EQ(fields[1].second, "token-1");
    EXPECT_EQ(fields[2].second, "3");
    EXPECT_EQ(fields[3].second, "1");
    // The stored text is parsed and dumped again before comparing, so spacing does not matter,
    // while ordered_json keeps the members in their stored order.
    EXPECT_EQ(fields[4].second, Json::parse(LocalDB::GroupsLevelInfo()).dump());
    EXPECT_EQ(fields[5].second, "420");
    EXPECT_EQ(fields[6].second, "75");
    EXPECT_EQ(fields[7].second, Json::parse(LocalDB::GunsInfo()).dump());
    EXPECT_EQ(fields[8].second, "9");
    EXPECT_EQ(LocalDB::GameSaved(), 1);

    struct Case { const char* what; Answer answer; int saved; };
    // Just the JSON value true confirms an upload; the text "true", the number 1 and a missing
    // status do not. A 201 without body does not either, although the exchange routine reports it
    // to its caller as a success with the result "true".
    const Case cases[] = {
        {"status the text true", {200, R"({"status":"true"})"}, 0},
        {"status true again", {200, R"({"status":true})"}, 1},
        {"status 1", {200, R"({"status":1})"}, 0},
        {"no status", {200, R"({"stored":true})"}, 0},
        {"201 without body", {201, ""}, 0},
        {"server error", {500, ""}, 0},
        {"refused with errors", {200, R"({"status":false,"errors":{"username":["bad"]}})"}, 0},
    };
    for (const Case& c : cases) {
        // Set to saved before the upload, so a 0 afterwards comes from this row and is not left
        // over from the last one.
        LocalDB::GameSaved(1);
        server.Answer("/api/setScore", c.answer);
        Upload();
        EXPECT_EQ(LocalDB::GameSaved(), c.saved) << c.what;
        EXPECT_EQ(LocalDB::IsLogin(), "1") << c.what;
    }
}

TEST_F(ScoreSync, WithoutAnIdentityNothingIsSent) {
    server.Answer("/api/setScore", Answer{200, R"({"status":true})"});
    for (const char* missing : {"uuid", "token"}) {
        // The previous pass blanked one half of the identity and ended signed out, so both are
        // restored before the next half is taken away.
        SignedIn();
        if (std::string(missing) == "uuid") LocalDB::Uuid(""); else LocalDB::ApiToken("");
        LocalDB::GameSaved(1);
        CloseMessages();
        Upload(false);
        // Still 1, since no upload began: the saved mark is taken back when an upload starts, not
        // when one is merely asked for.
        EXPECT_EQ(LocalDB::GameSaved(), 1) << missing;
        EXPECT_EQ(LocalDB::IsLogin(), "1") << missing;
        EXPECT_EQ(Shown(), std::vector<std::string>{}) << missing;
        // The same missing identity is silent for an ordinary upload, but with backToLogin it
        // signs the player out, opens the login panel and shows the connection message.
        Upload(true);
        EXPECT_EQ(LocalDB::GameSaved(), 1) << missing;
        EXPECT_EQ(LocalDB::IsLogin(), "0") << missing;
        EXPECT_TRUE(PanelShown(PanelsType::LoginPanel)) << missing;
        EXPECT_EQ(Shown(), std::vector<std::string>{kNoConnection}) << missing;
    }
    EXPECT_EQ(server.CountOf("/api/setScore"), 0);
}

TEST_F(ScoreSync, ARefusedUploadWithBackToLoginSignsOut) {
    server.Answer("/api/setScore", Answer{401, ""});
    Upload(true);
    // Unlike the case without an identity, this upload was sent, so the progress counts as unsaved
    // once it is refused.
    EXPECT_EQ(LocalDB::GameSaved(), 0);
    EXPECT_EQ(LocalDB::IsLogin(), "0");
    EXPECT_TRUE(PanelShown(PanelsType::LoginPanel));
    EXPECT_EQ(Shown(), std::vector<std::string>{kNoConnection});
}

TEST_F(ScoreSync, ProgressIsUnsavedFromTheStartOfAnUploadUntilTheLatestOneIsConfirmed) {
    // The first answer comes late and confirms; the follow-up fails.
    int calls = 0;
    std::mutex m;
    server.Answer("/api/setScore", [&](const ReceivedRequest&) {
        // The function runs on the server's threads, so the counter needs a lock of its own;
        // LocalServer does not hold its mutex while making an answer.
        std::lock_guard<std::mutex> lock(m);
        return ++calls == 1 ? Answer{200, R"({"status":true})", 600} : Answer{500, "", 0};
    });
    LevelScores::Instance->CallSetScore(false);
    // Checked before any frame runs: the mark is cleared inside CallSetScore, so progress already
    // counts as unsaved if the game stops before the answer arrives.
    EXPECT_EQ(LocalDB::GameSaved(), 0);
    // Makes sure the first upload is at the server, with its answer 600 ms away, so the next call
    // falls into the time when one is in flight.
    ASSERT_TRUE(FramesUntil([&] { return server.CountOf("/api/setScore") == 1; }));
    LevelScores::Instance->CallSetScore(false);
    ASSERT_TRUE(ExchangesFinish());
    EXPECT_EQ(server.CountOf("/api/setScore"), 2);
    // The newer upload failed; the older one's confirmation does not cover it.
    EXPECT_EQ(LocalDB::GameSaved(), 0);
}

// A server that answers every upload slowly, and remembers how many it was answering at once
// and the total score each one carried, in the order they came.
struct SlowUploads {
    // Guards the members below while requests are being answered; the test reads them without it
    // once no exchange is running.
    std::mutex m;
    int open = 0;
    int mostAtOnce = 0;
    std::vector<std::string> scores;
    std::vector<Answer> answers;  // in turn; the last one repeats

    Answer Take(const ReceivedRequest& request) {
        size_t turn = 0;
        {
            std::lock_guard<std::mutex> lock(m);
            mostAtOnce = std::max(mostAtOnce, ++open);
            for (const auto& field : request.fields) {
                if (field.first == "totalScore") scores.push_back(field.second);
            }
            // Picks the answer by the number of scores seen so far. With two answers, the first
            // request gets index 0, the second 1, and a third min(2, 1) = 1 again. `answers` must
            // not be empty, and the index relies on the request carrying a totalScore.
            turn = std::min(scores.size() - 1, answers.size() - 1);
        }
        // Sleeps without the lock, so a second request could enter and raise `open` to 2. Holding
        // the lock here would keep mostAtOnce at 1 even if uploads overlapped.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::lock_guard<std::mutex> lock(m);
        --open;
        return answers[turn];
    }
};

TEST_F(ScoreSync, OneUploadAtATimeAndAChangeMeanwhileSendsTheNewestProgressWhenTheAnswerComes) {
    SlowUploads slow;
    slow.answers = {Answer{200, R"({"status":true})"}};
    server.Answer("/api/setScore", [&](const ReceivedRequest& r) { return slow.Take(r); });
    LocalDB::PlayerScore("100");
    LevelScores::Instance->CallSetScore(false);
    ASSERT_TRUE(FramesUntil([&] { return server.CountOf("/api/setScore") == 1; }));
    // Two changes while the first upload is unanswered: one follow-up, with the later of them.
    LocalDB::PlayerScore("200");
    LevelScores::Instance->CallSetScore(false);
    LocalDB::PlayerScore("300");
    LevelScores::Instance->CallSetScore(false);
    EXPECT_EQ(server.CountOf("/api/setScore"), 1);
    EXPECT_EQ(LocalDB::GameSaved(), 0);
    // The follow-up goes once the first answer is in; that answer confirms only older progress.
    ASSERT_TRUE(FramesUntil([&] { return server.CountOf("/api/setScore") == 2; }));
    // The first answer has confirmed the score 100, but the follow-up with 300 is still
    // unanswered, so the progress stays unsaved.
    EXPECT_EQ(LocalDB::GameSaved(), 0);
    ASSERT_TRUE(ExchangesFinish());
    h.Frame();
    // The score 200 was never sent: the follow-up reads the stored progress when it goes out, not
    // when it was asked for.
    EXPECT_EQ(slow.scores, (std::vector<std::string>{"100", "300"}));
    EXPECT_EQ(slow.mostAtOnce, 1);
    EXPECT_EQ(LocalDB::GameSaved(), 1);

    // With nothing in flight, the next change is sent at once.
    LocalDB::PlayerScore("400");
    LevelScores::Instance->CallSetScore(false);
    EXPECT_EQ(LocalDB::GameSaved(), 0);
    ASSERT_TRUE(ExchangesFinish());
    EXPECT_EQ(slow.scores.back(), "400");
    EXPECT_EQ(LocalDB::GameSaved(), 1);
}

TEST_F(ScoreSync, ACallerThatJoinedTheFollowUpHearsTheFollowUpsAnswer) {
    struct Case { const char* what; Answer first; Answer followUp; int saved; const char* login; };
    // Saved state and sign-in both follow the second answer. A refused follow-up signs the player
    // out because the call that joined it asked for backToLogin; a first upload that failed does
    // no harm once the second is confirmed.
    const Case cases[] = {
        {"the follow-up confirmed", {200, R"({"status":true})"}, {200, R"({"status":true})"}, 1, "1"},
        {"the follow-up refused", {200, R"({"status":true})"}, {401, ""}, 0, "0"},
        // The first failed, but the newer progress reached the server.
        {"only the first refused", {500, ""}, {200, R"({"status":true})"}, 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SignedIn();
        CloseMessages();
        SlowUploads slow;
        slow.answers = {c.first, c.followUp};
        // The lambda refers to this row's `slow`, so the row must not end before its exchanges do;
        // the wait for ExchangesFinish below sees to that. The next row replaces the function.
        server.Answer("/api/setScore", [&](const ReceivedRequest& r) { return slow.Take(r); });
        // The server keeps its requests across rows, so the expected counts are relative: one more
        // for the first upload, two more with the follow-up.
        const int before = server.CountOf("/api/setScore");
        LevelScores::Instance->CallSetScore(false);
        ASSERT_TRUE(FramesUntil([&] { return server.CountOf("/api/setScore") == before + 1; }));
        // A registration's upload (back to login when it fails) while the first is in flight.
        LevelScores::Instance->CallSetScore(true);
        ASSERT_TRUE(ExchangesFinish());
        h.Frame();
        EXPECT_EQ(server.CountOf("/api/setScore"), before + 2);
        EXPECT_EQ(slow.mostAtOnce, 1);
        EXPECT_EQ(LocalDB::GameSaved(), c.saved);
        EXPECT_EQ(LocalDB::IsLogin(), c.login);
        EXPECT_EQ(PanelShown(PanelsType::LoginPanel), std::string(c.login) == "0");
        // Leaves the login panel again, so that the next row does not find it open from this one.
        if (PanelShown(PanelsType::LoginPanel) && panelNavigator::Instance) {
            panelNavigator::Instance->ShowThisPanel(PanelsType::start);
        }
    }
}

TEST_F(ScoreSync, DownloadStoresTheServersProgressInOrder) {
    const Json levels = Json::parse(LocalDB::GroupsLevelInfo());
    Json guns = Json::parse(LocalDB::GunsInfo());
    // A text that JSON escapes: the old unwrapping dropped its backslashes and broke the document.
    guns["note"] = "say \"hi\"\\ \u00e9\ttab";
    // The coins go out as the number 250 here and are expected in the store as the text "250".
    server.Answer("/api/levelScores", Answer{200, Download(levels, guns, 7, 2, 250)});
    // Starts signed out, so the "1" expected after the download must come from the download
    // itself.
    LocalDB::IsLogin("0");
    Fetch();
    EXPECT_EQ(server.received().back().fields, (Fields{{"uuid", "uuid-1"}, {"api_token", "token-1"}}));
    EXPECT_EQ(LocalDB::LevelNo(), "7");
    EXPECT_EQ(LocalDB::GroupNo(), "2");
    EXPECT_EQ(LocalDB::GroupsLevelInfo(), levels.dump());
    EXPECT_EQ(LocalDB::PlayerCoin(), "250");
    EXPECT_EQ(LocalDB::GunsInfo(), guns.dump());
    EXPECT_EQ(Json::parse(LocalDB::GunsInfo())["note"], "say \"hi\"\\ \u00e9\ttab");
    // The download completes a sign-in.
    EXPECT_EQ(LocalDB::IsLogin(), "1");
    EXPECT_EQ(Shown(), std::vector<std::string>{});

    // A coin value given as a text is stored as that text.
    server.Answer("/api/levelScores", Answer{200, Download(levels, guns, 0, 0, "31")});
    Fetch();
    EXPECT_EQ(LocalDB::PlayerCoin(), "31");
}

TEST_F(ScoreSync, ADownloadThatIsNotConfirmedOrDamagedChangesNothing) {
    const Json levels = Json::parse(LocalDB::GroupsLevelInfo());
    const Json guns = Json::parse(LocalDB::GunsInfo());
    // Level 2 and 40 coins differ from the 7 and 250 that Download sends by default, so a partial
    // store would show up in the comparison.
    LocalDB::LevelNo("2");
    LocalDB::PlayerCoin("40");
    // Takes one member out of an otherwise good answer, so the missing member is the sole reason
    // for refusing it.
    auto without = [&](const char* member) {
        Json answer = Json::parse(Download(levels, guns));
        answer.erase(member);
        return answer.dump();
    };
    struct Case { const char* what; std::string body; bool message; };
    // The first two rows are not confirmed and change nothing silently; the others have status
    // true but one bad value, and tell the player. Several break just the coins or the gun
    // document while level and group are fine, so the values have to be checked as a whole before
    // the first is stored.
    const Case cases[] = {
        {"status false", R"({"status":false,"currentLevelIndex":9})", false},
        {"status the text true", [&] { Json a = Json::parse(Download(levels, guns)); a["status"] = "true"; return a.dump(); }(), false},
        {"level index as a text", Download(levels, guns, "7"), true},
        {"level index a fraction", Download(levels, guns, 7.5), true},
        {"level index outside the group", Download(levels, guns, 15), true},
        {"group index negative", Download(levels, guns, 7, -1), true},
        {"level document that does not parse", Download(Json("{\"0\":"), guns), true},
        {"level document that is a number", Download(Json("12"), guns), true},
        {"gun document not a text", [&] { Json a = Json::parse(Download(levels, guns)); a["gunInfo"] = guns; return a.dump(); }(), true},
        {"coins not a number", Download(levels, guns, 7, 1, "many"), true},
        {"coins null", Download(levels, guns, 7, 1, nullptr), true},
        {"no gunInfo", without("gunInfo"), true},
        {"no currentGroupIndex", without("currentGroupIndex"), true},
    };
    for (const Case& c : cases) {
        // Read anew for each row, so that one failing row does not make the rows after it fail
        // too.
        const Local before = ReadLocal();
        server.Answer("/api/levelScores", Answer{200, c.body});
        Fetch();
        EXPECT_EQ(ReadLocal(), before) << c.what;
        EXPECT_EQ(Shown().empty(), !c.message) << c.what;
    }
}

TEST_F(ScoreSync, AFailedDownloadSaysSoAndSendsSignedOutPlayersToLogin) {
    server.Answer("/api/levelScores", Answer{500, ""});
    // A guest who has just signed in stays signed in.
    const Local before = ReadLocal();
    Fetch();
    EXPECT_EQ(ReadLocal(), before);
    EXPECT_EQ(LocalDB::IsLogin(), "1");
    EXPECT_FALSE(PanelShown(PanelsType::LoginPanel));
    EXPECT_EQ(Shown(), std::vector<std::string>{kNoConnection});

    // The same failed download, now for a player who is not signed in: the message is the same,
    // but the login panel opens as well.
    LocalDB::IsLogin("0");
    Fetch();
    EXPECT_TRUE(PanelShown(PanelsType::LoginPanel));
    EXPECT_EQ(Shown(), std::vector<std::string>{kNoConnection});
    EXPECT_EQ(LocalDB::IsLogin(), "0");
}

// Runs without the fixture, as no server or menu is needed. The input is the member's raw JSON
// text, quotes included, and one level of escaping is undone: "a\\b" in the answer becomes a\b.
// Text that is no complete JSON string, such as 12 or one without its closing quote, gives an
// empty string.
TEST(SyncAnswers, DocumentsAreDecodedAsTheJsonStringsTheyAre) {
    struct Case { std::string memberText; std::string expected; };
    const Case cases[] = {
        {R"("{\"0\":{\"0\":\"-1\"}}")", R"({"0":{"0":"-1"}})"},
        {R"("a\\b")", "a\\b"},
        {R"("line\nbreak")", "line\nbreak"},
        {R"("\u00e9")", "\u00e9"},
        {"12", ""},
        {"\"unterminated", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertToStandardString(c.memberText), c.expected) << c.memberText;
}

// The headless game against a local game server that keeps the progress it is sent and hands it
// back: a signed-in player's win is uploaded and confirmed before the summary; a win while the
// server is away survives and reaches it at the next start; a fresh data folder with the same
// identity downloads it.
#include <nlohmann/json.hpp>

#include <mutex>

#include "local_server.h"
#include "state/local_db.h"
#include "support/run_game.h"
#include "support/temp_store.h"

#include <gtest/gtest.h>

using namespace server_tests;
using Json = nlohmann::ordered_json;

namespace {

// Holds the last progress uploaded for the one account of the test, as a game server does.
class ProgressServer {
public:
    ProgressServer() {
        server.Answer("/api/checkVersion", Answer{200, R"({"status":false})"});
        server.Answer("/api/setScore", [this](const ReceivedRequest& r) {
            if (Field(r, "uuid") != "uuid-7" || Field(r, "api_token") != "token-7") return Answer{401, ""};
            std::lock_guard<std::mutex> lock(mutex);
            stored = Json::object();
            for (const auto& [name, value] : r.fields) stored[name] = value;
            return Answer{200, R"({"status":true})"};
        });
        server.Answer("/api/levelScores", [this](const ReceivedRequest& r) {
            if (Field(r, "uuid") != "uuid-7" || Field(r, "api_token") != "token-7") return Answer{401, ""};
            std::lock_guard<std::mutex> lock(mutex);
            if (stored.empty()) return Answer{200, R"({"status":false})"};
            Json answer = {{"status", true},
                           {"currentLevelIndex", std::stoi(stored["currentLevelIndex"].get<std::string>())},
                           {"currentGroupIndex", std::stoi(stored["currentGroupIndex"].get<std::string>())},
                           {"levelScores", stored["levelScores"]},
                           {"playerCoin", stored["playerCoin"]},
                           {"gunInfo", stored["gunInfo"]}};
            return Answer{200, answer.dump()};
        });
    }
    static std::string Field(const ReceivedRequest& r, const std::string& name) {
        for (const auto& [key, value] : r.fields) {
            if (key == name) return value;
        }
        return "";
    }
    Json Stored() {
        std::lock_guard<std::mutex> lock(mutex);
        return stored;
    }
    std::string api() const { return server.origin() + "/api"; }

    LocalServer server;
    std::mutex mutex;
    Json stored = Json::object();
};

class HeadlessSync : public ::testing::Test {
protected:
    // A data folder that has had its first run, with a player signed in.
    void SignedInFolder(testing_support::TempStore& folder) {
        folder.Close();
        const auto first = testing_support::RunGame({"--headless", "--frames", "1", "--data-dir", folder.folder().string(),
                                                     "--server", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        folder.Reopen();
        LocalDB::IsLogin("1");
        LocalDB::Uuid("uuid-7");
        LocalDB::ApiToken("token-7");
        folder.Close();
    }
    Json Run(testing_support::TempStore& folder, const std::string& server, std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless", "--data-dir", folder.folder().string(), "--server", server};
        args.insert(args.end(), more.begin(), more.end());
        const auto run = testing_support::RunGame(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return Json::parse(run.LastLine());
    }
    static Json LevelDocument(const Json& stored) { return Json::parse(stored["levelScores"].get<std::string>()); }
};

}  // namespace

TEST_F(HeadlessSync, AWinIsUploadedAndConfirmedBeforeTheSummary) {
    ProgressServer server;
    testing_support::TempStore folder;
    SignedInFolder(folder);
    const Json summary = Run(folder, server.api(), {"--autoplay", "--seed", "1", "--level", "0:0"});
    EXPECT_EQ(summary["result"], "won");
    EXPECT_EQ(summary["signedIn"], true);
    EXPECT_EQ(summary["saved"], 1);
    const Json stored = server.Stored();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored["totalScore"], std::to_string(summary["totalScore"].get<int>()));
    EXPECT_EQ(LevelDocument(stored)["AllGroups"][0][0], std::to_string(summary["levelScore"].get<int>()));
}

TEST_F(HeadlessSync, AWinWhileTheServerIsAwaySurvivesAndReachesItAtTheNextStart) {
    ProgressServer server;
    testing_support::TempStore folder;
    SignedInFolder(folder);
    // Confirmed earlier, as after any good upload.
    folder.Reopen();
    LocalDB::GameSaved(1);
    folder.Close();

    const std::string away = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api";
    const Json offline = Run(folder, away, {"--autoplay", "--seed", "1", "--level", "0:0"});
    EXPECT_EQ(offline["result"], "won");
    EXPECT_EQ(offline["saved"], 0);

    // The next start sends the local progress instead of fetching the server's older copy.
    const Json next = Run(folder, server.api(), {"--frames", "3"});
    EXPECT_EQ(next["saved"], 1);
    EXPECT_EQ(next["totalScore"], offline["totalScore"]);
    const Json stored = server.Stored();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(LevelDocument(stored)["AllGroups"][0][0], std::to_string(offline["levelScore"].get<int>()));
    EXPECT_EQ(server.server.CountOf("/api/levelScores"), 0);

    // A fresh data folder with the same identity downloads it.
    testing_support::TempStore fresh;
    SignedInFolder(fresh);
    Run(fresh, server.api(), {"--frames", "3"});
    fresh.Reopen();
    EXPECT_EQ(Json::parse(LocalDB::GroupsLevelInfo())["AllGroups"][0][0], std::to_string(offline["levelScore"].get<int>()));
    EXPECT_EQ(LocalDB::LevelNo(), server.Stored()["currentLevelIndex"].get<std::string>());
    EXPECT_EQ(LocalDB::GameSaved(), 1);
}

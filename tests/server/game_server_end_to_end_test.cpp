// The game and the real game server end to end: a player with an identity the server issued
// (guest sign-in is not part of the game yet, so the test asks the server for one) wins level
// 0:0 with the bot; the server then holds the new progress, and a fresh data folder with the
// same identity downloads it at start.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "game_server_process.h"
#include "local_server.h"
#include "state/local_db.h"
#include "support/run_game.h"
#include "support/temp_store.h"

using namespace server_tests;
using Json = nlohmann::ordered_json;

namespace {

struct Identity {
    std::string uuid;
    std::string token;
};

Json Post(const std::string& origin, const std::string& path, const httplib::Params& form) {
    httplib::Client client(origin);
    const auto answer = client.Post(path.c_str(), form);
    if (!answer || answer->status != 200) return Json();
    return Json::parse(answer->body, nullptr, false);
}

// A data folder after its first run, signed in as `who`.
void SignedInFolder(testing_support::TempStore& folder, const std::string& api, const Identity& who) {
    folder.Close();
    const auto first = testing_support::RunGame({"--headless", "--frames", "1", "--data-dir",
                                                 folder.folder().string(), "--server", api});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    folder.Reopen();
    LocalDB::IsLogin("1");
    LocalDB::Uuid(who.uuid);
    LocalDB::ApiToken(who.token);
    folder.Close();
}

}  // namespace

TEST(GameServerEndToEnd, AWinReachesTheServerAndAFreshFolderDownloadsIt) {
    GameServerProcess server;
    const Json guest = Post(server.origin(), "/api/guest",
                            {{"operatingSystem", "Test OS"}, {"deviceModel", "Test"}, {"deviceUniqueIdentifier",
                                                                                       "0123456789abcdef0123456789abcdef"}});
    ASSERT_TRUE(guest.contains("uuid") && guest.contains("api_token")) << guest.dump();
    const Identity who{guest["uuid"].get<std::string>(), guest["api_token"].get<std::string>()};

    testing_support::TempStore player;
    SignedInFolder(player, server.api(), who);
    const auto run = testing_support::RunGame({"--headless", "--autoplay", "--seed", "1", "--level", "0:0",
                                               "--data-dir", player.folder().string(), "--server", server.api()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json summary = Json::parse(run.LastLine());
    EXPECT_EQ(summary["result"], "won");
    EXPECT_EQ(summary["signedIn"], true);
    EXPECT_EQ(summary["saved"], 1);

    // The server holds the new progress.
    const Json held = Post(server.origin(), "/api/levelScores", {{"uuid", who.uuid}, {"api_token", who.token}});
    ASSERT_EQ(held.value("status", false), true) << held.dump();
    const Json levels = Json::parse(held["levelScores"].get<std::string>());
    EXPECT_EQ(levels["AllGroups"][0][0], std::to_string(summary["levelScore"].get<int>()));

    // A fresh folder with the same identity downloads it at start.
    testing_support::TempStore fresh;
    SignedInFolder(fresh, server.api(), who);
    const auto start = testing_support::RunGame({"--headless", "--frames", "3", "--data-dir", fresh.folder().string(),
                                                 "--server", server.api()});
    ASSERT_EQ(start.exitCode, 0) << start.err;
    fresh.Reopen();
    EXPECT_EQ(Json::parse(LocalDB::GroupsLevelInfo())["AllGroups"][0][0],
              std::to_string(summary["levelScore"].get<int>()));
    EXPECT_EQ(LocalDB::PlayerCoin(), std::to_string(summary["coins"].get<int>()));
    EXPECT_EQ(LocalDB::GameSaved(), 1);
    EXPECT_EQ(LocalDB::IsLogin(), "1");
}

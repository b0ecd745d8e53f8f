// The shared launcher of featherfall-server for tests: it starts the real executable on a port of
// 127.0.0.1, tells where it listens, stops it cleanly, and says why when the server cannot start.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/game_server_launcher.h"

namespace backend_test {
namespace {

using testing_support::GameServerLauncher;
using testing_support::GameServerSettings;

// Cheap password hashing, as every test server uses.
constexpr const char* kCheapHashing = R"({"passwordHashOpsLimit": 1, "passwordHashMemLimit": 8192})";

// Gives 0 when no HTTP answer came at all, so the same helper proves both that a running server
// answers with 200 and that a stopped one no longer listens.
int CheckVersionStatus(const GameServerLauncher& server) {
    httplib::Client client(server.origin());
    client.set_connection_timeout(5);
    const auto answer = client.Post("/api/checkVersion", "currentVersion=1.0.0", "application/x-www-form-urlencoded");
    return answer ? answer->status : 0;
}

TEST(GameServerLauncher, StartsOnLoopbackAnswersAndStopsCleanly) {
    // Both ways of getting a port must pass the same checks. The launcher is made inside the loop,
    // so the second round begins with one that has never been started.
    for (const bool ownAddress : {false, true}) {
        SCOPED_TRACE(ownAddress ? "port chosen for the public address" : "port taken by the server");
        GameServerLauncher server;
        std::string error;
        ASSERT_TRUE(server.Start({.program = FF_SERVER_BINARY,
                                  .configJson = kCheapHashing,
                                  .publicUrlIsOwnAddress = ownAddress,
                                  .extraArgs = {"--content-dir", FF_CONTENT_FOLDER, "--no-access-log"}},
                                 &error))
            << error;
        // regex_match compares the whole string, so an origin with a trailing slash or a path
        // fails here. The plain joining of "/api" below relies on that.
        EXPECT_TRUE(std::regex_match(server.origin(), std::regex(R"(http://127\.0\.0\.1:[0-9]+)"))) << server.origin();
        EXPECT_GT(server.port(), 0);
        EXPECT_EQ(server.origin(), "http://127.0.0.1:" + std::to_string(server.port()));
        EXPECT_EQ(server.api(), server.origin() + "/api");
        EXPECT_TRUE(std::filesystem::is_directory(server.dataDir()));
        EXPECT_EQ(CheckVersionStatus(server), 200) << server.Output();

        EXPECT_EQ(server.Stop(), 0) << server.Output();
        // Output is still readable after the stop, and by then it must hold the server's closing
        // line.
        EXPECT_NE(server.Output().find("featherfall-server: stopped"), std::string::npos) << server.Output();
        EXPECT_EQ(CheckVersionStatus(server), 0) << "still answering after the stop";
        // With nothing left running, Stop gives -1, which keeps "no server to stop" distinct from
        // the 0 of a clean exit.
        EXPECT_EQ(server.Stop(), -1);
    }
}

// Both servers run at the same time with the same settings, so ports and data folders must differ
// without the caller choosing them.
TEST(GameServerLauncher, TwoServersKeepApartInPortAndData) {
    GameServerLauncher first;
    GameServerLauncher second;
    std::string error;
    ASSERT_TRUE(first.Start({.program = FF_SERVER_BINARY, .configJson = kCheapHashing}, &error)) << error;
    ASSERT_TRUE(second.Start({.program = FF_SERVER_BINARY, .configJson = kCheapHashing}, &error)) << error;
    EXPECT_NE(first.port(), second.port());
    EXPECT_NE(first.dataDir(), second.dataDir());
    // A launcher that has been started refuses another Start, even with a usable program, and
    // reports it through the error text.
    EXPECT_FALSE(first.Start({.program = FF_SERVER_BINARY}, &error));
    EXPECT_NE(error.find("started before"), std::string::npos) << error;
    // The folder goes with the object.
    std::filesystem::path folder;
    {
        GameServerLauncher gone;
        ASSERT_TRUE(gone.Start({.program = FF_SERVER_BINARY, .configJson = kCheapHashing}, &error)) << error;
        // The path is copied out before the closing brace, because the launcher's destructor
        // removes the folder and the check needs the path afterwards.
        folder = gone.dataDir();
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(GameServerLauncher, SaysWhyTheServerDidNotStart) {
    // Each reason is only a fragment looked for in the error text. The last case names the real
    // program and no bad option, so the zero time limit is what makes it fail.
    const struct {
        const char* name;
        GameServerSettings settings;
        const char* reason;
    } cases[] = {
        {"no such program", {.program = "/nonexistent/featherfall-server"}, "cannot start"},
        {"a broken settings file", {.program = FF_SERVER_BINARY, .configJson = "{not json"}, "the server stopped"},
        {"an argument it refuses", {.program = FF_SERVER_BINARY, .extraArgs = {"--workers", "none"}}, "the server stopped"},
        {"too little time", {.program = FF_SERVER_BINARY, .startLimit = std::chrono::milliseconds(0)}, "did not start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameServerLauncher server;
        std::string error;
        EXPECT_FALSE(server.Start(c.settings, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A failed Start leaves no server behind, so Stop answers as it does after an earlier
        // stop.
        EXPECT_EQ(server.Stop(), -1);
    }
}

}  // namespace
}  // namespace backend_test

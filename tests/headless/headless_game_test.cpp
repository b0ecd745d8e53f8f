// The headless game as a player or a script runs it: arguments, the store in the data folder,
// and the summary line.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_game.h"
#include "support/temp_store.h"

using testing_support::RunGame;

namespace {

// The data path is a subfolder that the fixture does not create itself, so a game given this path
// starts without a store. The destructor removes the parent folder, which also takes away the
// sibling folders "again" and "casual" that one test puts next to it. GoogleTest builds a new
// fixture for each test, so no store carries over from one test to the next.
struct HeadlessGame : ::testing::Test {
    std::filesystem::path data = testing_support::MakeTempFolder() / "featherfall";
    ~HeadlessGame() override { std::filesystem::remove_all(data.parent_path()); }
};

}  // namespace

TEST_F(HeadlessGame, FirstLevelFromAFreshFolderRunsToItsResult) {
    const auto run = RunGame({"--headless", "--data-dir", data.string(), "--level", "0:0", "--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The summary is the last line the game prints. ordered_json keeps the keys in the order they
    // were written, while plain json would sort them by name and make the key order check below
    // meaningless.
    const auto summary = nlohmann::ordered_json::parse(run.LastLine());
    EXPECT_EQ(summary["scene"], "Main");
    EXPECT_EQ(summary["group"], 0);
    EXPECT_EQ(summary["level"], 0);
    EXPECT_EQ(summary["result"], "lost");  // nobody shoots
    EXPECT_EQ(summary["levelScore"], 0);
    // A target above zero shows that the level does ask for pigeons, so the zero kills on the next
    // line are a real loss and not an empty level.
    EXPECT_GT(summary["targets"]["pigeon"].get<int>(), 0);
    EXPECT_EQ(summary["killed"]["pigeon"], 0);
    // The level's full time passed, in frames of 1/60 s.
    EXPECT_GT(summary["frames"].get<long long>(), 60 * 30);
    EXPECT_TRUE(std::filesystem::exists(data / "store.db"));

    // The summary's keys, in order.
    std::vector<std::string> keys;
    for (auto it = summary.begin(); it != summary.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "group", "level", "result", "levelScore", "totalScore",
                                                "coins", "killed", "targets", "shots", "frames", "saved",
                                                "signedIn", "analytics", "analyticsSlugs"}));
    // Nobody is signed in on a fresh folder: nothing was uploaded, the first run's mark stands.
    EXPECT_EQ(summary["saved"], 1);
    EXPECT_EQ(summary["signedIn"], false);
    // A level started from the command line passes no tracked action.
    EXPECT_EQ(summary["analytics"], nlohmann::ordered_json::object());
    EXPECT_EQ(summary["analyticsSlugs"], nlohmann::ordered_json::object());
}

TEST_F(HeadlessGame, EachStartCountsOneRun) {
    // Each call is a new process on the same folder, so the count can only come from what the
    // previous run stored. The lambda uses EXPECT because the fatal ASSERT macros return without a
    // value and do not compile in a function that returns one.
    auto runCount = [this] {
        const auto run = RunGame({"--headless", "--data-dir", data.string(), "--frames", "2"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(nlohmann::ordered_json::parse(run.LastLine())["result"], "none");
        return run.err;
    };
    // These two calls depend on their order: the first one makes the store and counts 1, the
    // second finds it and counts 2.
    EXPECT_NE(runCount().find("TotalApplicationRun: 1"), std::string::npos);
    EXPECT_NE(runCount().find("TotalApplicationRun: 2"), std::string::npos);
}

TEST_F(HeadlessGame, BadArgumentsAndFoldersAreRefusedClearly) {
    // Exit code 2 stands for arguments the game refuses, and 1 for a data folder it cannot use.
    // The message is a piece of the error text, so the wording around it may change freely.
    struct Case { std::vector<std::string> args; int code; const char* message; };
    const Case cases[] = {
        {{"--headless", "--level", "4:0"}, 2, "--level"},
        {{"--headless", "--level", "0"}, 2, "--level"},
        {{"--headless", "--frames", "0"}, 2, "--frames"},
        {{"--headless", "--server", "ftp://127.0.0.1/api"}, 2, "--server"},
        {{"--headless", "--server"}, 2, "--server"},
        {{"--headless", "--seconds", "1", "--frames", "5"}, 2, "cannot be combined"},
        {{"--headless", "--bogus"}, 2, "unknown argument"},
        {{"--guest", "--frames", "5"}, 2, "--guest needs --headless"},
        // What only the window can do is refused, not ignored.
        {{"--headless", "--screenshot", "shot.png"}, 2, "--screenshot needs the window"},
        {{"--headless", "--bench-frames", "60"}, 2, "--bench-frames needs the window"},
        {{"--headless", "--sensitivity", "0.2"}, 2, "--sensitivity needs the window"},
        {{"--headless", "--press", "10,20@3"}, 2, "--press needs the window"},
        {{"--headless", "--press", "Play@3"}, 2, "--press needs the window"},
        {{"--press", "10;20@3"}, 2, "--press needs X,Y@F"},
        {{"--press", "-1,20@3"}, 2, "--press needs X,Y@F"},
        {{"--press", "@3"}, 2, "--press needs X,Y@F"},
        {{"--press", "Play@"}, 2, "--press needs X,Y@F"},
        {{"--headless", "--autoplay=expert"}, 2, "--autoplay= needs skilled or casual"},
        {{"--headless", "--data-dir", data.string(), "--level", "0:3"}, 2, "level 0:3 is locked"},
        {{"--headless", "--data-dir", "/proc/featherfall-cannot-be-here"}, 1, "data folder"},
    };
    for (const Case& c : cases) {
        const auto run = RunGame(c.args);
        // The last argument names the failing row, because all rows share this one assertion.
        EXPECT_EQ(run.exitCode, c.code) << c.args.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(HeadlessGame, HelpExplainsEveryOptionAndTheControlsAndVersionPrintsTheVersion) {
    const auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The list is written by hand, so a new option has to be added here before its help text is
    // checked.
    for (const char* part : {"--headless", "--data-dir", "--level", "--seconds", "--frames", "--fps", "--seed",
                             "--autoplay", "--screenshot", "--bench-frames", "--sensitivity", "--press", "--help",
                             "--version", "mouse", "left button", "1-5", "Space", "Escape", "F11"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const auto version = RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, line end included, so an extra line on standard output would
    // fail here.
    EXPECT_EQ(version.out, std::string("featherfall ") + FF_VERSION + "\n");
}

TEST_F(HeadlessGame, TheBotWinsTheFirstLevelsAndASeededRunRepeats) {
    // The folder is a parameter so that the same seed and level can be played both on a used store
    // and on a fresh one.
    auto play = [this](const std::string& level, const std::filesystem::path& folder) {
        const auto run = RunGame({"--headless", "--autoplay", "--seed", "1", "--data-dir", folder.string(), "--level", level});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::ordered_json::parse(run.LastLine());
    };
    const auto first = play("0:0", data);
    ASSERT_EQ(first["result"], "won");
    EXPECT_GT(first["levelScore"].get<int>(), 0);
    // On a fresh store the total starts from nothing, so after one won level it equals that
    // level's score.
    EXPECT_EQ(first["totalScore"], first["levelScore"]);
    EXPECT_GT(first["shots"]["tirkaman"].get<int>(), 0);
    EXPECT_GE(first["killed"]["pigeon"].get<int>(), first["targets"]["pigeon"].get<int>());

    // The same seed on a fresh folder plays the same level the same way.
    const std::filesystem::path again = data.parent_path() / "again";
    // Comparing the dumped text covers the whole summary at once: result, scores, coins, shots,
    // kills and the number of frames. The folder must be fresh, since a store that already holds
    // the first win would give another total score.
    EXPECT_EQ(play("0:0", again).dump(), first.dump());

    // A player new to the game wins it too, with fewer birds brought down.
    const std::filesystem::path casualFolder = data.parent_path() / "casual";
    // This run does not go through play, which passes the plain --autoplay.
    const auto casualRun = RunGame({"--headless", "--autoplay=casual", "--seed", "1", "--data-dir", casualFolder.string(),
                                    "--level", "0:0"});
    ASSERT_EQ(casualRun.exitCode, 0) << casualRun.err;
    const auto casual = nlohmann::ordered_json::parse(casualRun.LastLine());
    EXPECT_EQ(casual["result"], "won");
    EXPECT_LT(casual["killed"]["pigeon"].get<int>(), first["killed"]["pigeon"].get<int>());

    // A lost level stays open and is played again; a won one opens the next.
    int wins = 1;
    // Both counters start at 1 because level 0:0 is already won in this folder, and they rise
    // together. The loop makes at most nine attempts, so the 8 wins asked for below need seven
    // more and leave room for two losses. For example, losing 0:4 once means the next attempt
    // plays 0:4 again, as its successor is still locked.
    int level = 1;
    for (int attempt = 1; attempt < 10 && level < 10; ++attempt) {
        const auto summary = play("0:" + std::to_string(level), data);
        if (summary["result"] == "won") {
            ++wins;
            ++level;
        }
    }
    EXPECT_GE(wins, 8);
}

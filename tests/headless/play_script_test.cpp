// `make play` on a machine without a display: the bot plays headless in a temporary data folder,
// says so, and leaves the player's own store alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/offline_server.h"
#include "support/run_game.h"
#include "support/temp_store.h"

namespace {

// Sets (or, with no value, removes) an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(PlayScript, WithoutADisplayTheBotPlaysInATemporaryFolderAndSaysSo) {
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    // A build folder holding only the game, so no local server is started alongside.
    const std::filesystem::path build = folder / "build";
    std::filesystem::create_directories(build);
    std::filesystem::create_symlink(FF_GAME_BINARY, build / "featherfall");
    std::filesystem::create_directories(folder / "tmp");
    const ScopedEnv display("DISPLAY", std::nullopt);
    const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    const ScopedEnv home("HOME", (folder / "home").string());
    const ScopedEnv data("XDG_DATA_HOME", (folder / "home" / "data").string());
    const ScopedEnv tmp("TMPDIR", (folder / "tmp").string());

    const std::string script = std::filesystem::path(FF_CONTENT_DIR).parent_path() / "scripts" / "play";
    // The game is given a server that refuses, so a server running at the content's address
    // beside the tests takes no part.
    const testing_support::GameRun run =
        testing_support::RunProgram("/bin/bash", {script, build.string(), "--server", testing_support::OfflineServerUrl()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("temporary data folder " + (folder / "tmp").string()), std::string::npos) << run.out;
    const nlohmann::json summary = nlohmann::json::parse(run.LastLine());
    EXPECT_EQ(summary["group"], 0);
    EXPECT_EQ(summary["level"], 0);
    EXPECT_NE(summary["result"], "none");
    // The player's own store was never made, and the temporary one is gone.
    EXPECT_FALSE(std::filesystem::exists(folder / "home" / "data" / "featherfall"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
    std::filesystem::remove_all(folder);
}

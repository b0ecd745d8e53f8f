// The leaderboard and the rewarded video in a real window, against the real game server on a
// free port of 127.0.0.1, used as a player uses them: a signed-in player opens the leaderboard
// (twelve other players hold scores on the server), or asks for free coins and watches the
// video. The screenshots are checked where the drawing puts the rows, the player's own row, the
// page buttons, the banner, the video's countdown and its close button.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "state/local_db.h"
#include "display_picture.h"
#include "game_process.h"
#include "support/game_server_launcher.h"
#include "support/temp_store.h"
#include "window_run.h"

namespace {

using app_tests::Box;
using app_tests::ClippedBox;
using app_tests::Fraction;
using app_tests::Pixel;
using app_tests::PngImage;
using Json = engine::Json;

// The window is 1280 x 720: two thirds of the menu's 1920 x 1080 reference layout.
constexpr float kScale = 1280.0f / 1920.0f;
int Px(float reference) { return static_cast<int>(reference * kScale); }
Box Ref(float x, float y, float width, float height) { return Box{Px(x), Px(y), Px(x + width), Px(y + height)}; }

// The leaderboard's list in the reference layout: rows 1200 wide from x 360, 56 high every 60
// from y 247, in an area that ends at y 765.
constexpr float kRowsLeft = 360.0f;
constexpr float kRowsTop = 247.0f;
constexpr float kRowPitch = 60.0f;
constexpr float kRowHeight = 56.0f;
constexpr float kRowsBottom = 765.0f;
Box RowBand(int row, float x, float width) { return Ref(kRowsLeft + x, kRowsTop + kRowPitch * row, width, kRowHeight); }

// The row band's light blue-grey, the own row's gold, dark letters, the dialog's cream.
bool Band(const Pixel& p) { return std::abs(p.r - 0xE4) < 12 && std::abs(p.g - 0xED) < 12 && std::abs(p.b - 0xF5) < 12; }
bool Gold(const Pixel& p) { return std::abs(p.r - 0xE8) < 20 && std::abs(p.g - 0xA3) < 24 && p.b < 70; }
bool Ink(const Pixel& p) { return p.luminance() < 90; }
bool Cream(const Pixel& p) { return std::abs(p.r - 0xFB) < 8 && std::abs(p.g - 0xF6) < 8 && std::abs(p.b - 0xEA) < 8; }
bool White(const Pixel& p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool Orange(const Pixel& p) { return p.r > 200 && p.g > 120 && p.g < 215 && p.b < 90; }
// The list's scroll bar thumb.
bool Thumb(const Pixel& p) { return std::abs(p.r - 140) < 25 && std::abs(p.g - 106) < 25 && std::abs(p.b - 60) < 25; }
bool RingGold(const Pixel& p) { return p.r > 230 && p.g > 180 && p.g < 235 && p.b < 130; }
bool Night(const Pixel& p) { return p.b > p.r + 30 && p.luminance() < 140; }
bool BannerBlue(const Pixel& p) { return p.b > 80 && p.b > p.r + 50 && p.g > p.r; }

Json Post(const std::string& origin, const std::string& path, const httplib::Params& form) {
    httplib::Client client(origin);
    // A busy machine's server may take a while; only a stuck one is given up on.
    client.set_read_timeout(60, 0);
    client.set_write_timeout(60, 0);
    const auto answer = client.Post(path.c_str(), form);
    if (!answer || answer->status != 200) return Json();
    return Json::parse(answer->body, nullptr, false);
}

struct Identity {
    std::string uuid;
    std::string token;
    std::string username;
};

testing::AssertionResult Guest(const std::string& origin, int device, Identity* who) {
    char id[33];
    std::snprintf(id, sizeof id, "%032x", 0xfeed0000 + device);
    const Json guest = Post(origin, "/api/guest", {{"operatingSystem", "Test OS"}, {"deviceModel", "Test"},
                                                   {"deviceUniqueIdentifier", id}});
    if (!guest.is_object() || !guest.contains("uuid") || !guest.contains("api_token") || !guest.contains("username")) {
        return testing::AssertionFailure() << "guest sign-in: " << guest.dump();
    }
    *who = Identity{guest["uuid"].get<std::string>(), guest["api_token"].get<std::string>(),
                    guest["username"].get<std::string>()};
    return testing::AssertionSuccess();
}

// The game server, and a player's data folder after its first run, signed in as a guest of it.
class ServicesWindow : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start({.program = FF_SERVER_BINARY}, &error)) << error;
        ASSERT_TRUE(app_tests::StartWindowDisplay(&display));
        player.Close();
        const auto first = testing_support::RunGame(
            {"--headless", "--frames", "1", "--data-dir", player.folder().string(), "--server", server.api()});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        player.Reopen();
        ASSERT_TRUE(Guest(server.origin(), 0, &me));
        LocalDB::IsLogin("1");
        LocalDB::Uuid(me.uuid);
        LocalDB::ApiToken(me.token);
        LocalDB::Username(me.username);
        levels = LocalDB::GroupsLevelInfo();
        guns = LocalDB::GunsInfo();
    }

    // The server holds this total score for the player.
    testing::AssertionResult HoldScore(const Identity& who, int total) {
        const Json answer = Post(server.origin(), "/api/setScore",
                                 {{"uuid", who.uuid}, {"api_token", who.token}, {"currentLevelIndex", "0"},
                                  {"currentGroupIndex", "0"}, {"levelScores", levels}, {"gunInfo", guns},
                                  {"totalScore", std::to_string(total)}, {"playerCoin", "50"}, {"run", "1"}});
        if (answer.is_object() && answer.value("status", false)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "setScore: " << answer.dump();
    }

    // Twelve others, 1200 down to 100 by 100, and the player with 950: fourth on page 1 of two.
    void HoldScores() {
        for (int i = 0; i < 12; ++i) {
            Identity other;
            ASSERT_TRUE(Guest(server.origin(), i + 1, &other));
            ASSERT_TRUE(HoldScore(other, 1200 - 100 * i));
        }
        ASSERT_TRUE(HoldScore(me, 950));
        LocalDB::PlayerScore("950");
    }

    // Plays the window for `frames` with the presses, then reads its screenshot and report.
    void Play(const std::vector<std::string>& presses, int frames, const std::string& name) {
        player.Close();
        run = testing_support::RunGame(Arguments(presses, frames, name));
        ASSERT_NO_FATAL_FAILURE(ReadPicture(name));
    }

    // Plays the window with the presses while `drive` acts as the player (waiting for each state
    // to be drawn), then closes it and reads its screenshot and report. Its frame limit (two
    // minutes at 60 frames a second) only ends a stuck run.
    void PlayByHand(const std::vector<std::string>& presses, const std::string& name,
                    const std::function<void(app_tests::GameProcess&)>& drive) {
        player.Close();
        app_tests::GameProcess game;
        ASSERT_TRUE(game.Start(Arguments(presses, 7200, name)));
        drive(game);
        game.Quit();
        run = game.Finish();
        ASSERT_NO_FATAL_FAILURE(ReadPicture(name));
    }

    // Waits until the window shows what the test passes; whether it did, with what the game
    // printed when not.
    testing::AssertionResult Drawn(app_tests::GameProcess& game, const char* what,
                                   const std::function<bool(const PngImage&)>& test) {
        if (app_tests::WaitForPicture(display.name(), game, test)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "never drawn: " << what << "\n" << game.Output();
    }

    std::vector<std::string> Arguments(const std::vector<std::string>& presses, int frames, const std::string& name) {
        shot = (player.folder() / (name + ".png")).string();
        std::vector<std::string> args{"--data-dir", player.folder().string(), "--server", server.api(),
                                      "--frames", std::to_string(frames), "--screenshot", shot};
        for (const std::string& press : presses) {
            args.push_back("--press");
            args.push_back(press);
        }
        return args;
    }

    void ReadPicture(const std::string& name) {
        ASSERT_TRUE(app_tests::ExitedCleanly(run));
        ASSERT_TRUE(app_tests::ReadScreenshotReport(run, &report));
        ASSERT_TRUE(app_tests::ReadScreenshot(shot, &image));
        ASSERT_EQ(image.width, 1280);
        ASSERT_EQ(image.height, 720);
        // The picture stays in the build folder for a person to look at.
        app_tests::KeepInBuildFolder(shot, name + "_screenshot.png");
        player.Reopen();
    }

    bool Printed(const std::string& line) const {
        return run.out.find(line) != std::string::npos || run.err.find(line) != std::string::npos;
    }

    testing_support::GameServerLauncher server;
    app_tests::VirtualDisplay display;
    testing_support::TempStore player;
    Identity me;
    std::string levels;
    std::string guns;
    std::string shot;
    testing_support::GameRun run;
    Json report;
    PngImage image;
};

TEST_F(ServicesWindow, TheLeaderboardShowsItsRowsTheOwnRowThePageButtonsAndTheBanner) {
    ASSERT_NO_FATAL_FAILURE(HoldScores());

    // A press on the banner late in the run: its tap, which the board does not notice.
    Play({"TopScore@30", "640,690@170"}, 200, "leaderboard");
    EXPECT_TRUE(Printed("HandleAdOpened event received")) << "the banner's tap";
    EXPECT_TRUE(Printed("HandleAdLeavingApplication event received"));

    // Eight whole rows in the list's area, each on its band with dark rank, name and score; the
    // ninth is cut by the area's end, the tenth is below it, to be scrolled to.
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 1));
        const bool own = row == 3;
        // The band between the rank and the name, and between the name and the score (on the
        // own row, between the top and bottom of its frame).
        const double band = own ? 0.7 : 0.9;
        EXPECT_GT(Fraction(image, RowBand(row, 165, 12), Band), band);
        EXPECT_GT(Fraction(image, RowBand(row, 600, 180), Band), band);
        EXPECT_GT(Fraction(image, RowBand(row, 15, 45), Ink), 0.02) << "rank";
        EXPECT_GT(Fraction(image, RowBand(row, 180, 300), Ink), 0.05) << "name";
        EXPECT_GT(Fraction(image, RowBand(row, 1000, 180), Ink), 0.03) << "score";
        // Only the player's own row has its gold frame and tag.
        const double gold = Fraction(image, RowBand(row, 800, 130), Gold);
        if (own) {
            EXPECT_GT(gold, 0.5);
            EXPECT_GT(Fraction(image, RowBand(row, 0, 8), Gold), 0.8) << "the frame's left side";
        } else {
            EXPECT_LT(gold, 0.02);
        }
    }
    EXPECT_GT(Fraction(image, Ref(kRowsLeft + 600, kRowsTop + kRowPitch * 8, 180, 20), Band), 0.9) << "the ninth row";
    // Rows go no lower than the list's area: under it the dialog's cream shows.
    EXPECT_GT(Fraction(image, Ref(kRowsLeft, kRowsBottom + 2, 1200, 8), Cream), 0.9);
    EXPECT_LT(Fraction(image, Ref(kRowsLeft, kRowsBottom + 2, 1200, 8), Band), 0.02);

    // The bar beside the list says there is more below: its thumb at the top of its track.
    EXPECT_GT(Fraction(image, Ref(kRowsLeft + 1200 + 9, kRowsTop + 2, 6, 40), Thumb), 0.3);
    EXPECT_LT(Fraction(image, Ref(kRowsLeft + 1200 + 9, kRowsBottom - 42, 6, 40), Thumb), 0.05);

    // Page 1 of two: the next page's button shows, the previous one does not; the page number
    // between them.
    EXPECT_GT(Fraction(image, Ref(1110, 800, 300, 100), Orange), 0.5) << "Next";
    EXPECT_LT(Fraction(image, Ref(510, 800, 300, 100), Orange), 0.02) << "no Previous on page 1";
    EXPECT_GT(Fraction(image, Ref(940, 810, 40, 80), Ink), 0.04) << "the page number";

    // The banner, shown while the board is open, at the bottom centre at its own size.
    ASSERT_TRUE(report.contains("banner")) << report.dump();
    const Box banner = ClippedBox(report["banner"]["box"], image);
    EXPECT_EQ(banner.y1, 720);
    EXPECT_EQ(banner.x0 + banner.x1, 1280) << "centred";
    EXPECT_GT(Fraction(image, Box{banner.x0 + 120, banner.y0 + 60, banner.x1 - 120, banner.y1 - 6}, BannerBlue), 0.5);
    EXPECT_GT(Fraction(image, Box{banner.x0 + 100, banner.y0 + 8, banner.x0 + 400, banner.y0 + 48}, White), 0.05)
        << "the headline";
}

TEST_F(ServicesWindow, TheWheelScrollsTheListToItsLastRow) {
    ASSERT_NO_FATAL_FAILURE(HoldScores());
    // Ten rows of 56 with gaps of 4 are 596 high in an area of 518: scrolled to the end, the
    // tenth row ends with the area and the first is out of view.
    const float scroll = 10 * kRowHeight + 9 * (kRowPitch - kRowHeight) - (kRowsBottom - kRowsTop);
    auto scrolledRow = [&](int row, float x, float width, float top, float height) {
        return Ref(kRowsLeft + x, kRowsTop + kRowPitch * row - scroll + top, width, height);
    };
    // Once the page has come, the player turns the wheel down twice over the list.
    int scrolled = -1;
    PlayByHand({"TopScore@30"}, "leaderboard_scrolled", [&](app_tests::GameProcess& game) {
        ASSERT_TRUE(Drawn(game, "the first page with the own row", [](const PngImage& now) {
            return Fraction(now, RowBand(0, 600, 180), Band) > 0.9 && Fraction(now, RowBand(3, 800, 130), Gold) > 0.5;
        }));
        scrolled = app_tests::Xdotool(display.name(), {"search", "--sync", "--name", "Featherfall", "mousemove", "--window",
                                                       "%1", "640", "300", "sleep", "0.2", "click", "5", "sleep", "0.1",
                                                       "click", "5"});
        ASSERT_EQ(scrolled, 0) << "xdotool (scripts/deps installs it) could not drive the window";
        // The list has gone down to its end (it may glide there): the own row moved up, the bar's
        // thumb at the bottom.
        ASSERT_TRUE(Drawn(game, "the list scrolled to its end", [&](const PngImage& now) {
            return Fraction(now, scrolledRow(3, 800, 130, 10, 36), Gold) > 0.5 &&
                   Fraction(now, Ref(kRowsLeft + 1200 + 9, kRowsBottom - 42, 6, 40), Thumb) > 0.3;
        }));
    });
    ASSERT_EQ(scrolled, 0) << "xdotool (scripts/deps installs it) could not drive the window";

    EXPECT_GT(Fraction(image, scrolledRow(9, 600, 180, 4, 48), Band), 0.9) << "the tenth row's band";
    EXPECT_GT(Fraction(image, scrolledRow(9, 15, 45, 4, 48), Ink), 0.02) << "its rank";
    EXPECT_GT(Fraction(image, scrolledRow(9, 1000, 180, 4, 48), Ink), 0.03) << "its score";
    EXPECT_GT(Fraction(image, scrolledRow(3, 800, 130, 10, 36), Gold), 0.5) << "the own row moved up with the list";
    // Nothing of the rows above the list's area: the header and the cream over it show.
    EXPECT_LT(Fraction(image, Ref(kRowsLeft, kRowsTop - 12, 1200, 10), Band), 0.02);
    // The bar beside the list: its thumb at the bottom of the track.
    const Box barTop = Ref(kRowsLeft + 1200 + 9, kRowsTop + 2, 6, 40);
    const Box barBottom = Ref(kRowsLeft + 1200 + 9, kRowsBottom - 42, 6, 40);
    EXPECT_GT(Fraction(image, barBottom, Thumb), 0.3);
    EXPECT_LT(Fraction(image, barTop, Thumb), 0.05);
}

TEST_F(ServicesWindow, ARewardedVideoPlaysFullScreenWithItsCountdownAndCloseButton) {
    LocalDB::PlayerCoin("35");
    // The start page's "Free coins", then "Watch" on the question it opens; two seconds of the
    // fifteen-second video later, the picture.
    Play({"FreeCoins@30", "Watch@50"}, 180, "rewarded_video");

    ASSERT_TRUE(report.contains("video")) << "no video playing: " << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    const int seconds = report["video"]["seconds"].get<int>();
    EXPECT_GE(seconds, 11);
    EXPECT_LE(seconds, 14);

    // It covers the whole window: the night sky at the top, nothing of the menu.
    EXPECT_GT(Fraction(image, Box{400, 0, 880, 40}, Night), 0.9);
    EXPECT_FALSE(report.contains("banner"));
    // The headline in white letters in the middle of the sky.
    EXPECT_GT(Fraction(image, Box{340, 140, 940, 250}, White), 0.08);

    // The countdown at the top left: the gold ring round the number, and the number in white.
    const Box countdown = ClippedBox(report["video"]["countdown"], image);
    EXPECT_EQ(countdown.x0, 24);
    EXPECT_EQ(countdown.y0, 24);
    const int ring = countdown.y1 - countdown.y0;
    EXPECT_GT(Fraction(image, Box{countdown.x0, countdown.y0, countdown.x0 + ring, countdown.y1}, RingGold), 0.1);
    const Box number{countdown.x0 + ring / 4, countdown.y0 + ring / 4, countdown.x0 + 3 * ring / 4,
                     countdown.y1 - ring / 4};
    EXPECT_GT(Fraction(image, number, White), 0.1);
    const int middleLine = (countdown.y0 + countdown.y1) / 2;
    EXPECT_GT(Fraction(image, Box{countdown.x0 + ring + 10, middleLine - 12, countdown.x1 - 60, middleLine + 12}, White),
              0.08)
        << "its words";

    // The close button at the top right: a dark disc with a white ring and a white cross.
    const Box close = ClippedBox(report["video"]["close"], image);
    EXPECT_EQ(close.x1, 1280 - 24);
    const int r = (close.x1 - close.x0) / 2;
    const Box middle{close.x0 + r - r / 3, close.y0 + r - r / 3, close.x0 + r + r / 3, close.y0 + r + r / 3};
    EXPECT_GT(Fraction(image, middle, White), 0.15) << "the cross";
    EXPECT_GT(Fraction(image, Box{close.x0 + r - 2, close.y0 + 1, close.x0 + r + 2, close.y0 + r / 8}, White), 0.4)
        << "the ring";
    EXPECT_LT(Fraction(image, Box{close.x0 + r / 3, close.y0 + r / 2, close.x0 + r / 2, close.y0 + r}, White), 0.2)
        << "dark inside";
    EXPECT_EQ(LocalDB::PlayerCoin(), "35") << "no coins before its end";
}

// The two ways out of a playing video before its end: its close button, and the back key
// (which closes the video only, not the question under it).
struct EarlyEnd {
    const char* name;
    bool backKey;
};
const EarlyEnd kEarlyEnds[] = {{"CloseButton", false}, {"BackKey", true}};

class VideoEndedEarly : public ServicesWindow, public testing::WithParamInterface<EarlyEnd> {};

TEST_P(VideoEndedEarly, EndsItWithoutItsCoins) {
    const EarlyEnd& c = GetParam();
    LocalDB::PlayerCoin("35");
    const std::vector<std::string> presses{"FreeCoins@30", "Watch@50"};
    int keyed = 0;
    if (c.backKey) {
        // Once the video plays, the player presses Escape; the run ends when it has closed.
        PlayByHand(presses, std::string("video_closed_by_") + c.name, [&](app_tests::GameProcess& game) {
            ASSERT_TRUE(game.WaitForOutput("HandleRewardedAdOpening event received")) << game.Output();
            keyed = app_tests::Xdotool(display.name(), {"search", "--sync", "--name", "Featherfall", "key", "--window",
                                                        "%1", "Escape"});
            ASSERT_EQ(keyed, 0) << "xdotool (scripts/deps installs it) could not drive the window";
            ASSERT_TRUE(game.WaitForOutput("HandleRewardedAdClosed event received")) << game.Output();
            ASSERT_TRUE(Drawn(game, "the question again", [](const PngImage& now) {
                return Fraction(now, Box{360, 455, 600, 515}, Orange) > 0.5;
            }));
        });
    } else {
        // The close button's middle: 72 from the top right corner of the 1280 x 720 window.
        std::vector<std::string> closing = presses;
        closing.push_back("1208,72@120");
        Play(closing, 180, std::string("video_closed_by_") + c.name);
    }
    ASSERT_EQ(keyed, 0) << "xdotool (scripts/deps installs it) could not drive the window";
    EXPECT_FALSE(report.contains("video")) << "the video still plays";
    EXPECT_TRUE(Printed("HandleRewardedAdOpening event received"));
    EXPECT_TRUE(Printed("HandleRewardedAdClosed event received"));
    EXPECT_FALSE(Printed("HandleRewardUserEarnedReward"));
    EXPECT_EQ(LocalDB::PlayerCoin(), "35");
    // The question it was asked from shows again, its Watch button in view; no countdown.
    EXPECT_GT(Fraction(image, Box{360, 455, 600, 515}, Orange), 0.5);
    EXPECT_LT(Fraction(image, Box{24, 24, 120, 120}, RingGold), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Ways, VideoEndedEarly, testing::ValuesIn(kEarlyEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

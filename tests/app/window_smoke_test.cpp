// The game in a real window on a virtual display with Mesa's software renderer: a level played
// by the player bot for 600 frames, then the screenshot is checked pixel by pixel for the
// backdrop, the birds, the crosshair and the in-game texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_store.h"
#include "window_run.h"

namespace {

using app_tests::Box;
using app_tests::ClippedBox;
using app_tests::Fraction;
using app_tests::Pixel;
using app_tests::PngImage;

bool SkyOrGround(const Pixel& p) {
    const bool sky = p.b > p.r + 15 && p.b > 120;
    const bool ground = p.g > p.r && p.g > p.b + 10;
    return sky || ground;
}

// Grey, black or white-and-grey birds, or the eagle's brown; never the blue sky, green ground
// or white clouds.
bool BirdLike(const Pixel& p) {
    const bool grey = p.spread() < 30 && p.luminance() < 200;
    const bool brown = p.r > p.g && p.g > p.b && p.r - p.b > 30 && p.luminance() < 150;
    return grey || brown;
}

const engine::Json* ReportedText(const engine::Json& report, const std::string& name) {
    for (const engine::Json& text : report["texts"]) {
        if (text["name"] == name) return &text;
    }
    return nullptr;
}

}  // namespace

TEST(WindowSmokeTest, APlayedLevelShowsBackdropBirdsCrosshairAndTexts) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));

    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string shot = (folder / "shot.png").string();
    const testing_support::GameRun run = testing_support::RunGame(
        {"--data-dir", (folder / "data").string(), "--level", "0:0", "--autoplay", "--seed", "1", "--frames", "600",
         "--screenshot", shot});
    ASSERT_TRUE(app_tests::ExitedCleanly(run));

    // The run names where the parts of its picture are.
    engine::Json report;
    ASSERT_TRUE(app_tests::ReadScreenshotReport(run, &report));

    PngImage image;
    ASSERT_TRUE(app_tests::ReadScreenshot(shot, &image));
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);

    // The drawn backdrop: sky and ground fill much of the view.
    EXPECT_GT(Fraction(image, Box{0, 0, image.width, image.height}, SkyOrGround), 0.3);

    // At least one bird in view, drawn where the run says it is.
    const engine::Json& birds = report["birds"];
    ASSERT_FALSE(birds.empty()) << report.dump();
    double best = 0.0;
    for (const engine::Json& bird : birds) {
        const Box box = ClippedBox(bird["box"], image);
        if (box.area() >= 16) best = std::max(best, Fraction(image, box, BirdLike));
    }
    EXPECT_GT(best, 0.08) << report["birds"].dump();

    // The crosshair at the centre: its red dot, and a light arm to each side.
    const int cx = static_cast<int>(report["crosshair"][0].get<float>());
    const int cy = static_cast<int>(report["crosshair"][1].get<float>());
    EXPECT_EQ(cx, 640);
    EXPECT_EQ(cy, 360);
    const Pixel dot = image.At(cx, cy);
    EXPECT_GT(dot.r, 180);
    EXPECT_LT(dot.g, 120);
    for (int dx : {-12, 12}) EXPECT_GT(image.At(cx + dx, cy).luminance(), 190) << dx;
    for (int dy : {-12, 12}) EXPECT_GT(image.At(cx, cy + dy).luminance(), 190) << dy;

    // The in-game texts: the seconds left and the pigeons against their target, in light
    // glyphs on their dark strips.
    int checked = 0;
    for (const engine::Json& text : report["texts"]) {
        const std::string name = text["name"].get<std::string>();
        const std::string shown = text["text"].get<std::string>();
        if (name != "CounterTXT" && name != "Count") continue;
        EXPECT_FALSE(shown.empty()) << name;
        const Box box = ClippedBox(text["box"], image);
        const double light = Fraction(image, box, [](const Pixel& p) { return p.luminance() > 215; });
        EXPECT_GT(light, 0.03) << name << " \"" << shown << "\"";
        ++checked;
    }
    EXPECT_EQ(checked, 2) << report["texts"].dump();
    // The last screenshot stays in the build folder for a person to look at.
    app_tests::KeepInBuildFolder(shot, "smoke_screenshot.png");
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

TEST(WindowSmokeTest, ANewPlayerReachesTheMissionFromTheMenuByPresses) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));

    // A fresh data folder: nobody is signed in, so the menu opens on the sign-in choice. The
    // presses, each at the middle of the element named: play without an account, Play on the
    // start page, Levels under the open group, then level 1, the open one.
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string shot = (folder / "shot.png").string();
    const testing_support::GameRun run = testing_support::RunGame(
        {"--data-dir", (folder / "data").string(), "--seed", "1", "--frames", "90", "--screenshot", shot,
         "--press", "PlayWithoutAccount@10", "--press", "Play@20", "--press", "Select@30", "--press", "Level1@40"});
    ASSERT_TRUE(app_tests::ExitedCleanly(run));
    engine::Json report;
    ASSERT_TRUE(app_tests::ReadScreenshotReport(run, &report));
    PngImage image;
    ASSERT_TRUE(app_tests::ReadScreenshot(shot, &image));

    // The mission panel of level 1 is up: its mission line, time limit and first target.
    const engine::Json* mission = ReportedText(report, "LevelNumber");
    const engine::Json* limit = ReportedText(report, "time");
    const engine::Json* target = ReportedText(report, "TargetCount");
    ASSERT_TRUE(mission && limit && target) << report["texts"].dump() << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    EXPECT_EQ((*mission)["text"], "Mission 1/15:");
    const std::string time = (*limit)["text"].get<std::string>();
    EXPECT_NE(time.find(" : "), std::string::npos) << time;
    EXPECT_GT(std::stoi((*target)["text"].get<std::string>()), 0);

    // Dark glyphs of the mission line on the panel's cream.
    const Box line = ClippedBox((*mission)["box"], image);
    EXPECT_GT(Fraction(image, line, [](const Pixel& p) { return p.luminance() < 90; }), 0.04);
    EXPECT_GT(Fraction(image, line, [](const Pixel& p) { return p.r > 235 && p.g > 228 && p.b > 210; }), 0.5);
    // The time limit in light glyphs on its dark chip.
    EXPECT_GT(Fraction(image, ClippedBox((*limit)["box"], image), [](const Pixel& p) { return p.luminance() > 215; }),
              0.03);
    // The count in dark glyphs, and the target's bird icon left of it: a grey pigeon.
    const Box count = ClippedBox((*target)["box"], image);
    const Box digits{count.x0, count.y0, count.x0 + 40, count.y1};  // the count is left-aligned
    EXPECT_GT(Fraction(image, digits, [](const Pixel& p) { return p.luminance() < 90; }), 0.05);
    const int middle = (count.y0 + count.y1) / 2;
    const Box icon{count.x0 - 70, middle - 26, count.x0 - 10, middle + 26};
    EXPECT_GT(Fraction(image, icon, [](const Pixel& p) { return p.spread() < 40 && p.luminance() > 60 && p.luminance() < 180; }),
              0.15);
    app_tests::KeepInBuildFolder(shot, "menu_smoke_screenshot.png");
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

// The mission panel dims the level beside it by the dimming layer's alpha (0.55): the backdrop
// and the in-game display round the panel are as dark as under a black layer of that alpha,
// however the window draws it.
TEST(WindowSmokeTest, TheMissionPanelDimsTheLevelRoundIt) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    // The same level at the same frame, seen once with its mission panel up and once after its
    // Start button was pressed, in the same view: nothing turns the camera in either run.
    const auto picture = [&folder](const std::string& name, bool started, PngImage* image) {
        const std::string shot = (folder / (name + ".png")).string();
        std::vector<std::string> args{"--data-dir", (folder / name).string(), "--level", "0:0", "--seed", "1",
                                      "--frames", "60", "--screenshot", shot};
        if (started) args.insert(args.end(), {"--press", "640,598@20"});
        const testing_support::GameRun run = testing_support::RunGame(args);
        return app_tests::ExitedCleanly(run) && app_tests::ReadScreenshot(shot, image);
    };
    PngImage dimmed;
    PngImage plain;
    ASSERT_TRUE(picture("panel", false, &dimmed));
    ASSERT_TRUE(picture("started", true, &plain));
    // Right of the panel: the backdrop between the coins and the fire button, and the score's
    // chip. A bird crossing one of them moves the sum a little.
    const auto brightness = [](const PngImage& image, const Box& box) {
        long sum = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) sum += image.At(x, y).luminance();
        return static_cast<double>(sum);
    };
    for (const Box& box : {Box{1085, 300, 1270, 470}, Box{1085, 30, 1250, 70}}) {
        const double ratio = brightness(dimmed, box) / brightness(plain, box);
        EXPECT_NEAR(ratio, 0.45, 0.03) << box.x0 << "," << box.y0;
    }
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

TEST(WindowSmokeTest, TheBenchmarkReportsFrameTimesAndRate) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));
    const testing_support::GameRun run = testing_support::RunGame({"--bench-frames", "60", "--seed", "3"});
    ASSERT_TRUE(app_tests::ExitedCleanly(run));
    const std::string line = run.LastLine();
    // "bench 1280x720 on RENDERER, level G:L: frames N median X ms p99 Y ms fps Z, ..."
    EXPECT_EQ(line.rfind("bench 1280x720 on ", 0), 0u) << line;
    for (const char* part : {" frames 59 ", " median ", " ms p99 ", " ms fps "}) EXPECT_NE(line.find(part), std::string::npos) << line;
    EXPECT_NE(line.find("birds drawn"), std::string::npos) << line;
}

TEST(WindowSmokeTest, WithoutADisplayTheWindowIsRefusedClearly) {
    // SDL would otherwise fall back to drawing nowhere, a game nobody can see.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const testing_support::GameRun run = testing_support::RunGame({"--data-dir", (folder / "data").string(), "--frames", "5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    std::filesystem::remove_all(folder);
}

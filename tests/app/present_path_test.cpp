// How finished frames reach the window: under llvmpipe the swap runs on a thread of its own
// while the next frame is put together, and the window must show the frames drawn, also at a
// new size after the player resizes it; under a renderer that draws as it is given commands
// (softpipe) the frame's thread swaps. Either way the run closes cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display_picture.h"
#include "game_process.h"
#include "support/temp_store.h"
#include "window_run.h"

namespace {

using app_tests::Box;
using app_tests::Fraction;
using app_tests::Pixel;
using app_tests::PngImage;

bool Red(const Pixel& p) { return p.r > 170 && p.g < 90 && p.b < 90; }

// The middle of the fire button, a red disc whose centre sits 210 pixels of the 1080 pixel
// high reference layout in from the right and bottom edges, scaled to the window's height.
Box FireButtonMiddle(int width, int height) {
    const int in = 210 * height / 1080;
    const int half = std::max(4, height / 50);
    return Box{width - in - half, height - in - half, width - in + half, height - in + half};
}

}  // namespace

TEST(WindowPresentTest, TheSwapThreadShowsTheDrawnFrameBeforeAndAfterAResize) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));

    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string shot = (folder / "shot.png").string();
    // The level starts (its mission panel's "Start" pressed) and runs until the test has seen
    // both sizes drawn, then the window is closed; the frame limit only ends a stuck run.
    app_tests::GameProcess game;
    ASSERT_TRUE(game.Start({"--data-dir", (folder / "data").string(), "--level", "0:0", "--frames", "100000", "--press",
                            "640,598@30", "--screenshot", shot}));
    auto fireButtonShown = [&](int width, int height) {
        return app_tests::WaitForPicture(display.name(), game, [&](const PngImage& now) {
            return Fraction(now, FireButtonMiddle(width, height), Red) > 0.8;
        });
    };
    ASSERT_TRUE(fireButtonShown(1280, 720)) << game.Output();
    ASSERT_EQ(app_tests::Xdotool(display.name(), {"search", "--sync", "--name", "Featherfall", "windowsize", "--sync", "%1",
                                                  "960", "540"}),
              0)
        << "xdotool (scripts/deps installs it) could not resize the window";
    EXPECT_TRUE(fireButtonShown(960, 540)) << game.Output();
    game.Quit();
    const testing_support::GameRun run = game.Finish();
    ASSERT_TRUE(app_tests::ExitedCleanly(run));
    EXPECT_EQ(run.err.find("Presenting on the frame's thread"), std::string::npos) << run.err;

    PngImage image;
    ASSERT_TRUE(app_tests::ReadScreenshot(shot, &image));
    EXPECT_EQ(image.width, 960);
    EXPECT_EQ(image.height, 540);
    EXPECT_GT(Fraction(image, FireButtonMiddle(960, 540), Red), 0.8);
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

// softpipe draws each call as it is made, so its frames would be drawn into the back buffer
// while the swap before still reads it: the frame's thread swaps, and the menu is drawn.
TEST(WindowPresentTest, ARendererThatDrawsAtOnceSwapsOnTheFramesThread) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string shot = (folder / "menu.png").string();
    setenv("GALLIUM_DRIVER", "softpipe", 1);
    const testing_support::GameRun run =
        testing_support::RunGame({"--data-dir", (folder / "data").string(), "--frames", "3", "--screenshot", shot});
    unsetenv("GALLIUM_DRIVER");
    ASSERT_TRUE(app_tests::ExitedCleanly(run));
    EXPECT_NE(run.err.find("Presenting on the frame's thread: softpipe"), std::string::npos) << run.err;
    PngImage image;
    ASSERT_TRUE(app_tests::ReadScreenshot(shot, &image));
    EXPECT_EQ(image.width, 1280);
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

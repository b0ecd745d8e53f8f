// The login panel in a real window, used as a player uses it: on a fresh device the sign-in
// choice opens, "Log in" is clicked, a too short user name is typed and the password field is
// clicked. The screenshot must show the user name's red state picture and message, the typed
// text and the focused password field's outline.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display_picture.h"
#include "game_process.h"
#include "support/temp_store.h"
#include "window_run.h"

extern char** environ;

namespace {

using app_tests::Box;
using app_tests::Fraction;
using app_tests::Pixel;
using app_tests::PngImage;

// The window is 1280 x 720: two thirds of the menu's 1920 x 1080 reference layout.
constexpr float kScale = 1280.0f / 1920.0f;
int Px(float reference) { return static_cast<int>(reference * kScale); }

// A box of the reference layout, in window pixels.
Box Ref(float x, float y, float width, float height) { return Box{Px(x), Px(y), Px(x + width), Px(y + height)}; }

bool Red(const Pixel& p) { return p.r > 170 && p.g < 90 && p.b < 90; }
bool Green(const Pixel& p) { return p.g > 120 && p.r < 90 && p.b < 120; }
bool Ink(const Pixel& p) { return p.luminance() < 90; }
bool FocusBlue(const Pixel& p) { return p.b > 180 && p.r < 90 && p.g > 80 && p.g < 150; }
bool White(const Pixel& p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool Orange(const Pixel& p) { return p.r > 200 && p.g > 120 && p.g < 215 && p.b < 90; }

// Runs xdotool with the arguments on the display; its exit code.
int Xdotool(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::vector<std::string> env{"DISPLAY=" + display};
    std::vector<char*> rawEnv;
    for (std::string& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, raw.data(), rawEnv.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(LoginPanelWindowTest, ATooShortUserNameShowsItsRedStateInTheWindow) {
    app_tests::VirtualDisplay display;
    ASSERT_TRUE(app_tests::StartWindowDisplay(&display));

    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string shot = (folder / "login.png").string();
    // The menu runs until the player's input has been drawn, then the window is closed; its frame
    // limit (two minutes at 60 frames a second) only ends a stuck run.
    app_tests::GameProcess game;
    ASSERT_TRUE(game.Start({"--data-dir", (folder / "data").string(), "--frames", "7200", "--screenshot", shot}));
    // Each step waits until the game has drawn what the last one did, however slow the machine.
    auto drawn = [&](const char* what, auto test) {
        return app_tests::WaitForPicture(display.name(), game, [&](const PngImage& now) { return test(now); })
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << "never drawn: " << what << "\n" << game.Output();
    };
    // The sign-in choice's "Log in" (centre, 110 above the middle), then the user name field of
    // the login panel (its box 690..1450 x 260..350), then the password field below it.
    const std::string login[] = {std::to_string(Px(960)), std::to_string(Px(430))};
    const std::string name[] = {std::to_string(Px(1070)), std::to_string(Px(305))};
    const std::string password[] = {std::to_string(Px(1070)), std::to_string(Px(455))};
    ASSERT_TRUE(drawn("the sign-in choice", [](const PngImage& now) { return Fraction(now, Ref(840, 405, 240, 50), Orange) > 0.5; }));
    ASSERT_EQ(Xdotool(display.name(), {"search", "--sync", "--name", "Featherfall", "mousemove", "--window", "%1",
                                       login[0], login[1], "click", "1"}),
              0)
        << "xdotool (scripts/deps installs it) could not drive the window";
    ASSERT_TRUE(drawn("the login panel's empty user name field",
                      [](const PngImage& now) { return Fraction(now, Ref(700, 270, 740, 70), White) > 0.7; }));
    ASSERT_EQ(Xdotool(display.name(), {"search", "--name", "Featherfall", "mousemove", "--window", "%1", name[0],
                                       name[1], "click", "1"}),
              0);
    ASSERT_TRUE(drawn("the user name field's focus",
                      [](const PngImage& now) { return Fraction(now, Ref(686, 256, 768, 4), FocusBlue) > 0.5; }));
    // "type" takes the rest of its command line as the text, so it is a command of its own.
    ASSERT_EQ(Xdotool(display.name(), {"search", "--name", "Featherfall", "type", "--window", "%1", "--delay", "60", "ab"}),
              0);
    ASSERT_TRUE(drawn("the typed text", [](const PngImage& now) { return Fraction(now, Ref(705, 295, 70, 45), Ink) > 0.08; }));
    ASSERT_EQ(Xdotool(display.name(), {"search", "--name", "Featherfall", "mousemove", "--window", "%1", password[0],
                                       password[1], "click", "1"}),
              0);
    // Leaving the user name field checks it.
    ASSERT_TRUE(drawn("the password field's focus and the user name's state", [](const PngImage& now) {
        return Fraction(now, Ref(686, 406, 768, 4), FocusBlue) > 0.5 && Fraction(now, Ref(1480, 270, 70, 70), Red) > 0.45;
    }));
    game.Quit();
    const testing_support::GameRun run = game.Finish();
    ASSERT_TRUE(app_tests::ExitedCleanly(run));

    PngImage image;
    ASSERT_TRUE(app_tests::ReadScreenshot(shot, &image));
    ASSERT_EQ(image.width, 1280);
    // The user name row spans 360..1560 from 260 down; its state picture sits at 1480..1550 x
    // 270..340, a red disc with a white cross, and nothing green.
    const Box state = Ref(1480, 270, 70, 70);
    EXPECT_GT(Fraction(image, state, Red), 0.45);
    EXPECT_LT(Fraction(image, state, Green), 0.01);
    // The message line under the field, in red letters.
    EXPECT_GT(Fraction(image, Ref(698, 356, 760, 50), Red), 0.01);
    // The typed "ab" in dark letters on the white field.
    EXPECT_GT(Fraction(image, Ref(705, 295, 70, 45), Ink), 0.08);
    // The password field has the focus: its outline (686..1454 x 406..504) is drawn blue, the
    // user name's is not.
    EXPECT_GT(Fraction(image, Ref(686, 406, 768, 4), FocusBlue), 0.5);
    EXPECT_LT(Fraction(image, Ref(686, 256, 768, 4), FocusBlue), 0.05);
    // The password's state picture stays hidden: nothing has been typed there.
    EXPECT_LT(Fraction(image, Ref(1480, 420, 70, 70), Red), 0.01);

    // The picture stays in the build folder for a person to look at.
    app_tests::KeepInBuildFolder(shot, "login_panel_screenshot.png");
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

// The window waits while it has lost the focus, as a phone's app does in the background, and goes
// on where it was when the focus comes back: the test takes the focus away to a window of its
// own on the virtual display, then gives it back.
#include <gtest/gtest.h>
// Xlib after the test framework: its macros (None, Bool, Status) would clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "support/offline_server.h"
#include "support/run_game.h"
#include "support/temp_store.h"
#include "virtual_display.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::ReadWholeFile;

// The top-level window of that title on the display, or 0.
Window FindWindow(Display* display, Window parent, const std::string& title) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
        if (!found) found = FindWindow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// Waits for a line in a file the game writes, up to a limit that only a stuck run reaches;
// whether it came.
bool WaitForText(const std::filesystem::path& file, const std::string& text, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (ReadWholeFile(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

TEST(WindowBackground, LosingTheFocusHoldsTheGameUntilItComesBack) {
    app_tests::VirtualDisplay virtualDisplay;
    std::string error;
    ASSERT_TRUE(virtualDisplay.StartForGame(1280, 720, &error)) << error;

    // The game plays its menu for four seconds of game time, in real time: the test has that long
    // to take the focus away once the menu runs, time enough on a busy machine.
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    const std::string errPath = (folder / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{FF_GAME_BINARY, "--server", testing_support::OfflineServerUrl(), "--data-dir",
                                  (folder / "data").string(), "--seconds", "4"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t game = 0;
    ASSERT_EQ(posix_spawn(&game, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    Display* display = XOpenDisplay(virtualDisplay.name().c_str());
    ASSERT_NE(display, nullptr);
    Window window = 0;
    for (auto end = Clock::now() + app_tests::kStuckRun; !window && Clock::now() < end;) {
        window = FindWindow(display, DefaultRootWindow(display), "Featherfall");
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, 0u) << ReadWholeFile(errPath);
    // Once the menu runs (its first frame counts the run), the focus goes to another window.
    ASSERT_TRUE(WaitForText(errPath, "TotalApplicationRun", app_tests::kStuckRun)) << ReadWholeFile(errPath);
    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    XSync(display, False);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XSetInputFocus(display, other, RevertToNone, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(WaitForText(errPath, "The game waits in the background", app_tests::kStuckRun)) << ReadWholeFile(errPath);

    // Held: the game's four seconds do not pass while it waits (its absence from a wait longer
    // than that is what is checked, so this sleep is the check itself).
    std::this_thread::sleep_for(std::chrono::seconds(5));
    int status = 0;
    EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "the game ran on in the background";

    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    XSync(display, False);
    EXPECT_TRUE(WaitForText(errPath, "The game resumes", app_tests::kStuckRun)) << ReadWholeFile(errPath);
    XCloseDisplay(display);

    // It goes on to the end of its four seconds and closes cleanly.
    const auto end = Clock::now() + app_tests::kStuckRun;
    pid_t done = 0;
    while ((done = waitpid(game, &status, WNOHANG)) == 0 && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (done == 0) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        FAIL() << "the game did not finish after it resumed\n" << ReadWholeFile(errPath);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWholeFile(errPath);
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

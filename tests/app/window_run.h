// What every window test does around its own checks: a 1280 x 720 virtual display with Mesa's
// software renderer and no sound card, a run of the game that leaves a screenshot, the run's
// report of where the parts of that picture are, and pixel counts over boxes of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/json.h"
#include "png_image.h"
#include "support/run_game.h"
#include "virtual_display.h"

namespace app_tests {

// Starts the display at the window's size and points the game's window, GL and sound at it.
testing::AssertionResult StartWindowDisplay(VirtualDisplay* display);

// The run ended with exit code 0; otherwise the end of what it printed to standard error.
testing::AssertionResult ExitedCleanly(const testing_support::GameRun& run);

// The line of a run's output that says where the parts of its screenshot are (its last one).
testing::AssertionResult ReadScreenshotReport(const testing_support::GameRun& run, engine::Json* report);

// The screenshot file read into pixels.
testing::AssertionResult ReadScreenshot(const std::string& path, PngImage* image);

// A box of window pixels, the end sides not included.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// A reported box ([x, y, width, height]) grown by `grow` on each side and cut to the picture.
Box ClippedBox(const engine::Json& box, const PngImage& image, int grow = 0);

// The share of the box's pixels inside the picture that pass the test; 0 for none.
template <class Test>
double Fraction(const PngImage& image, const Box& box, Test test) {
    int hits = 0;
    int all = 0;
    for (int y = std::max(0, box.y0); y < box.y1 && y < image.height; ++y) {
        for (int x = std::max(0, box.x0); x < box.x1 && x < image.width; ++x) {
            hits += test(image.At(x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(hits) / all;
}

// Runs xdotool with the arguments on the display (the player's mouse and keys); its exit code,
// -1 when it cannot run.
int Xdotool(const std::string& display, std::vector<std::string> args);

// A copy of the picture in the build folder under the name, for a person to look at.
void KeepInBuildFolder(const std::filesystem::path& picture, const std::string& name);

}  // namespace app_tests

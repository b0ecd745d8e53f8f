// What the virtual display shows now, read back from the X server: the game's window as the
// player sees it at this moment, so a test can wait for a state to be drawn before its next
// step instead of guessing how long the game takes to get there.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "game_process.h"
#include "png_image.h"

namespace app_tests {

// The whole screen of the display into *image; false when it cannot be read.
bool ReadDisplayPicture(const std::string& display, PngImage* image);

// Reads the display's picture again and again until it passes the test; false when the game
// ended first or the limit passed.
bool WaitForPicture(const std::string& display, GameProcess& game, const std::function<bool(const PngImage&)>& test,
                    std::chrono::seconds limit = kStuckRun);

}  // namespace app_tests

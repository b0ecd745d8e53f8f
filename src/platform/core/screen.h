// Screen: the size in pixels of the picture the game draws into. Headless it is the canvas's
// reference size; the desktop front end sets the window's size.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are raised to one.
    static void SetResolution(int width, int height);

    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;
};

}  // namespace engine

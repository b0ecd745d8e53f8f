// A virtual X display (Xvfb) started by a test on a free display number and stopped with it,
// so the game's window can open on a machine without a screen.
#pragma once

#include <sys/types.h>

#include <string>

namespace app_tests {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb with one screen of the given size; false with the reason in *error.
    bool Start(int width, int height, std::string* error);
    // Starts it and points the game's window at it, with Mesa's software renderer and no sound card.
    bool StartForGame(int width, int height, std::string* error);
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace app_tests

// Reading the screen of the virtual display through Xlib.
#include "display_picture.h"

#include <thread>
// Xlib last: its macros (None, Bool, Status) clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace app_tests {
namespace {

// The channel of a pixel under a mask of the screen's format, as 0..255.
int Channel(unsigned long pixel, unsigned long mask) {
    // A screen format may have no mask for a channel; the loop below would then find no set bit to
    // stop at.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1ul)) ++shift;
    const unsigned long top = mask >> shift;
    // Scales the field's own range to 0..255 in whole numbers. For a mask of 0x7E0 the shift is 5
    // and top is 63, so a field of 31 gives 31 * 255 / 63 = 125.
    return static_cast<int>(((pixel & mask) >> shift) * 255ul / top);
}

// Works on the caller's open connection, so a polling loop need not reconnect for each picture.
// When the grab fails the image keeps its former content.
bool Read(Display* display, PngImage* image) {
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    XImage* shot = XGetImage(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!shot) return false;
    image->width = width;
    image->height = height;
    // The loop writes three of each pixel's four bytes; the fill of 255 leaves the fourth, alpha,
    // opaque.
    image->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
            image->rgba[at] = static_cast<std::uint8_t>(Channel(pixel, shot->red_mask));
            image->rgba[at + 1] = static_cast<std::uint8_t>(Channel(pixel, shot->green_mask));
            image->rgba[at + 2] = static_cast<std::uint8_t>(Channel(pixel, shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    return true;
}

}  // namespace

bool ReadDisplayPicture(const std::string& name, PngImage* image) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    const bool read = Read(display, image);
    XCloseDisplay(display);
    return read;
}

// A failed read counts as a picture that did not pass and is tried again. The limit is looked at
// only between tries, so a slow read or test can overrun it.
bool WaitForPicture(const std::string& name, GameProcess& game, const std::function<bool(const PngImage&)>& test,
                    std::chrono::seconds limit) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    const auto end = std::chrono::steady_clock::now() + limit;
    bool passed = false;
    PngImage picture;
    // Running() also collects the exit code of a game that has ended, which Finish() later
    // returns.
    while (!passed && game.Running() && std::chrono::steady_clock::now() < end) {
        passed = Read(display, &picture) && test(picture);
        if (!passed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(display);
    return passed;
}

}  // namespace app_tests

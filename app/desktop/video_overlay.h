// The rewarded video while it plays: a full-screen house advertisement for the game (its
// headline, its line and the reward it pays, birds crossing the sky), the seconds left until the
// reward on a countdown ring at the top left and a close button at the top right. The video
// takes the whole window: while it plays nothing under it can be pressed, and the close button
// (or the back key) ends it early, forfeiting the reward.
#pragma once

#include <imgui.h>

namespace engine::sdk {
class RewardedAd;
}

namespace desktop {

// An area of the drawable in pixels, top-left origin, end sides not included.
struct PixelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(ImVec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};

class VideoOverlay {
public:
    // The video on screen, or nullptr (also when the game runs no advertising service).
    static const engine::sdk::RewardedAd* Showing();
    // Ends the video on screen early: no reward. False when none plays.
    static bool Close();

    // Where the close button and the countdown sit on a drawable of this size.
    static PixelBox CloseButton(float width, float height);
    static PixelBox Countdown(float width, float height);
    // The whole seconds the countdown shows: the seconds left, rounded up.
    static int ShownSeconds(double secondsLeft);

    // Draws the video over everything in `list`; `mouse` lights the close button under it.
    static void Draw(ImDrawList& list, const engine::sdk::RewardedAd& ad, float width, float height, ImVec2 mouse,
                     ImFont* regular, ImFont* bold);
};

}  // namespace desktop

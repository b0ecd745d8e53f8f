// The advertising banner while it is shown: a strip of the banner's own size in pixels at the
// bottom centre of the window, with the house advertisement's picture, headline and line and
// an "Ad" mark. A press on it is the banner's tap.
#pragma once

#include <imgui.h>

#include "desktop/video_overlay.h"

namespace engine::sdk {
class BannerView;
}

namespace desktop {

class BannerStrip {
public:
    // The banner that is loaded and shown, or nullptr (also with no advertising service).
    static engine::sdk::BannerView* Shown();
    // Where the banner sits on a drawable of this size.
    static PixelBox Area(const engine::sdk::BannerView& banner, float width, float height);

    static void Draw(ImDrawList& list, const engine::sdk::BannerView& banner, float width, float height, ImVec2 mouse,
                     ImFont* regular, ImFont* bold);
};

}  // namespace desktop

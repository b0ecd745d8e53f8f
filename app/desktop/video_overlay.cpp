// Drawing the house advertisement of a playing rewarded video.
#include "desktop/video_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "desktop/sprite_painter.h"
#include "desktop/text_lines.h"
#include "platform/core/engine.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/sdk/rewarded_ad.h"

namespace desktop {
namespace {

constexpr float kPi = 3.14159265f;

// Splits 0xRRGGBB into its bytes and takes the alpha from 0 to 1, without clamping it.
// Rgb(0xFFC35A, 0.9f) becomes 255, 195, 90 with an alpha of 229.
ImU32 Rgb(unsigned rgb, float a = 1.0f) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, static_cast<int>(a * 255.0f));
}

// The size unit of the layout: the drawable's height in 720ths, so the video keeps its look at
// any window size.
float Unit(float height) { return std::max(0.5f, height / 720.0f); }

// Null when no engine runs or when it has no such system, so callers must check the result.
engine::sdk::MobileAds* Ads() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindSystem<engine::sdk::MobileAds>() : nullptr;
}

// The coins line: "Watch to the end: 20 coins", into the buffer.
void RewardLine(const engine::sdk::AdUnit& unit, char (&line)[96]) {
    // Shows whole units, rounded down and not below 0: 20.9 reads as 20. A long reward type is cut
    // so that the line fits the buffer with its closing zero.
    std::snprintf(line, sizeof line, "Watch to the end: %.0f %s", std::floor(std::max(0.0, unit.rewardAmount)),
                  unit.rewardType.empty() ? "coins" : unit.rewardType.c_str());
}

// The picture follows from the size and the elapsed seconds alone. No bird keeps a position
// between frames, so the same moment looks the same at any frame rate.
void Sky(ImDrawList& list, float w, float h, float u, float elapsed) {
    list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(w, h), Rgb(0x12294F), Rgb(0x12294F), Rgb(0x2F7FB8),
                                 Rgb(0x2F7FB8));
    // A low sun and two rows of hills.
    list.AddCircleFilled(ImVec2(w * 0.82f, h * 0.7f), 90.0f * u, Rgb(0xFFC35A, 0.9f), 40);
    constexpr int kSteps = 32;
    // The lighter row comes first, so that the darker and lower one covers its foot.
    for (int pass = 0; pass < 2; ++pass) {
        const float base = pass == 0 ? 0.78f : 0.86f;
        const ImU32 color = pass == 0 ? Rgb(0x2E6B3A) : Rgb(0x1F4D2A);
        for (int i = 0; i < kSteps; ++i) {
            const float t0 = static_cast<float>(i) / kSteps;
            const float t1 = static_cast<float>(i + 1) / kSteps;
            // The crest moves between the base and 0.035 of the height above it: the first row
            // lies between 0.745 and 0.78 of the way down.
            auto top = [&](float t) {
                return h * (base - 0.035f * (0.5f + 0.5f * std::sin(t * kPi * (pass == 0 ? 3.0f : 5.0f) + pass)));
            };
            // Each step is a strip of its own down to the bottom edge, because the fill takes
            // convex shapes only and a whole wavy hill is not one.
            const ImVec2 quad[4] = {ImVec2(w * t0, top(t0)), ImVec2(w * t1, top(t1)), ImVec2(w * t1, h), ImVec2(w * t0, h)};
            list.AddConvexPolyFilled(quad, 4, color);
        }
    }
    // Birds of the four kinds crossing the sky while the video plays, above and below the
    // texts, never through them.
    static const char* const kBirds[] = {"IconPigeon", "IconCrow", "IconSeagull", "IconEagle", "IconPigeon"};
    for (int i = 0; i < 5; ++i) {
        const bool high = i % 2 == 0;
        const float size = (high ? 50.0f : 44.0f) * u;
        const float speed = (60.0f + 25.0f * static_cast<float>(i)) * u;
        const float span = w + 2.0f * size;
        // A lap is the width plus one bird on either side, so a bird jumps back only while it is
        // out of sight. At width 1280 and unit 1 the third bird has a lap of 1380 and starts at
        // 552 - 50 = 502.
        const float x = std::fmod(static_cast<float>(i) * span / 5.0f + elapsed * speed, span) - size;
        const float y = h * (high ? 0.175f : 0.715f) + std::sin(elapsed * 2.0f + static_cast<float>(i)) * 3.0f * u;
        PaintSprite(list, kBirds[i], ImVec2(x, y), ImVec2(x + size, y + size), ImVec4(1, 1, 1, 0.85f), SpriteState{});
    }
}

// The height of the box sets the ring, which fills the square at its left end; the label takes the
// space to the right.
void PaintCountdown(ImDrawList& list, const PixelBox& box, ImFont* bold, ImFont* regular, double left, double length,
               float u) {
    const float r = (box.y1 - box.y0) * 0.5f;
    const ImVec2 c(box.x0 + r, box.y0 + r);
    list.AddRectFilled(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1), Rgb(0x000000, 0.5f), r);
    list.AddCircleFilled(c, r * 0.92f, Rgb(0x0B1A30, 0.9f), 40);
    // The ring empties as the reward comes nearer.
    const float share = length > 0 ? static_cast<float>(std::clamp(left / length, 0.0, 1.0)) : 0.0f;
    // The arc starts at the top and runs clockwise, as y points down. With 15 of 30 seconds left
    // the share is 0.5, and the arc ends at the bottom. A length of 0 gives no arc.
    list.PathArcTo(c, r * 0.78f, -kPi * 0.5f, -kPi * 0.5f + 2.0f * kPi * share, 48);
    list.PathStroke(Rgb(0xFFD54A), 0, r * 0.2f);
    const std::string number = std::to_string(VideoOverlay::ShownSeconds(left));
    const float size = r * 0.95f;
    const ImVec2 extent = bold->CalcTextSizeA(size, FLT_MAX, 0.0f, number.c_str());
    list.AddText(bold, size, ImVec2(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f), Rgb(0xFFFFFF), number.c_str());
    const char* label = "seconds to the reward";
    const float labelSize = 26.0f * u;
    const ImVec2 labelExtent = regular->CalcTextSizeA(labelSize, FLT_MAX, 0.0f, label);
    list.AddText(regular, labelSize, ImVec2(box.x0 + 2.0f * r + 14.0f * u, c.y - labelExtent.y * 0.5f), Rgb(0xFFFFFF),
                 label);
}

// The hover state is decided by the caller from the whole square box, so its corners outside the
// circle light the button too.
void PaintCloseButton(ImDrawList& list, const PixelBox& box, bool hovered) {
    const float r = (box.x1 - box.x0) * 0.5f;
    const ImVec2 c(box.x0 + r, box.y0 + r);
    list.AddCircleFilled(c, r, Rgb(hovered ? 0x404850 : 0x000000, hovered ? 0.85f : 0.6f), 40);
    list.AddCircle(c, r * 0.94f, Rgb(0xFFFFFF), 40, std::max(2.0f, r * 0.08f));
    const float d = r * 0.36f;
    const float width = std::max(3.0f, r * 0.14f);
    list.AddLine(ImVec2(c.x - d, c.y - d), ImVec2(c.x + d, c.y + d), Rgb(0xFFFFFF), width);
    list.AddLine(ImVec2(c.x + d, c.y - d), ImVec2(c.x - d, c.y + d), Rgb(0xFFFFFF), width);
}

}  // namespace

const engine::sdk::RewardedAd* VideoOverlay::Showing() {
    const engine::sdk::MobileAds* ads = Ads();
    return ads ? ads->ShowingVideo() : nullptr;
}

// The result tells a call that ended a video from one that found none playing.
bool VideoOverlay::Close() {
    engine::sdk::MobileAds* ads = Ads();
    if (!ads || !ads->ShowingVideo()) return false;
    ads->CloseVideo();
    return true;
}

// A square of 96 units, 24 units from the top and right edges. At 1280 by 720 it runs from 1160,
// 24 to 1256, 120.
PixelBox VideoOverlay::CloseButton(float width, float height) {
    const float u = Unit(height);
    return PixelBox{width - 120.0f * u, 24.0f * u, width - 24.0f * u, 120.0f * u};
}

// Hangs from the left edge, so the width plays no part. It is 420 units wide and level with the
// close button.
PixelBox VideoOverlay::Countdown(float /*width*/, float height) {
    const float u = Unit(height);
    return PixelBox{24.0f * u, 24.0f * u, 444.0f * u, 120.0f * u};
}

int VideoOverlay::ShownSeconds(double secondsLeft) {
    // Written as a negation so that a value that is not a number also gives 0 and never reaches
    // the cast.
    if (!(secondsLeft > 0.0)) return 0;
    // The small amount taken off absorbs rounding noise: 5.0000001 shows 5 and not 6, while 4.2
    // still shows 5.
    return static_cast<int>(std::ceil(secondsLeft - 1e-6));
}

// Paints from back to front: the sky, the texts, the reward chip, then the countdown and the
// button. Time comes from the seconds the ad has left, so the birds stand still whenever that
// number does.
void VideoOverlay::Draw(ImDrawList& list, const engine::sdk::RewardedAd& ad, float width, float height, ImVec2 mouse,
                        ImFont* regular, ImFont* bold) {
    const float u = Unit(height);
    const engine::sdk::AdUnit& unit = ad.unit();
    const double elapsed = std::max(0.0, unit.seconds - ad.secondsLeft());
    Sky(list, width, height, u, static_cast<float>(elapsed));

    const std::string_view headline = unit.headline.empty() ? std::string_view("Featherfall") : unit.headline;
    DrawCentredLines(list, bold, 120.0f * u, headline, width * 0.5f, height * 0.26f, width * 0.9f, Rgb(0xFFFFFF),
                     Rgb(0x000000, 0.55f));
    // Placed at a fixed height that fits one line of headline above it: at height 720 that line
    // ends at 187.2 + 144 = 331.2, just where this text starts. An empty body draws nothing.
    DrawCentredLines(list, regular, 40.0f * u, unit.body, width * 0.5f, height * 0.46f, width * 0.8f, Rgb(0xFFFFFF),
                     Rgb(0x000000, 0.55f));

    // The reward on a gold chip with a coin.
    char reward[96];
    RewardLine(unit, reward);
    const float size = 38.0f * u;
    const ImVec2 extent = bold->CalcTextSizeA(size, FLT_MAX, 0.0f, reward);
    // Of the 110 units around the text, 86 lie before it, where the coin sits from 16 to 72, and
    // 24 after it.
    const float chipW = extent.x + 110.0f * u;
    const float chipH = 76.0f * u;
    const ImVec2 chip0(width * 0.5f - chipW * 0.5f, height * 0.6f);
    list.AddRectFilled(chip0, ImVec2(chip0.x + chipW, chip0.y + chipH), Rgb(0xFFC44D), chipH * 0.5f);
    list.AddRect(chip0, ImVec2(chip0.x + chipW, chip0.y + chipH), Rgb(0x9A5A0C), chipH * 0.5f, 0, 3.0f * u);
    PaintSprite(list, "IconCoin", ImVec2(chip0.x + 16.0f * u, chip0.y + 10.0f * u),
                ImVec2(chip0.x + 72.0f * u, chip0.y + 66.0f * u), ImVec4(1, 1, 1, 1), SpriteState{});
    list.AddText(bold, size, ImVec2(chip0.x + 86.0f * u, chip0.y + (chipH - extent.y) * 0.5f), Rgb(0x3A2508), reward);

    PaintCountdown(list, Countdown(width, height), bold, regular, ad.secondsLeft(), unit.seconds, u);
    // One box serves both the drawing and the hover test, so the two cannot drift apart.
    const PixelBox close = CloseButton(width, height);
    PaintCloseButton(list, close, close.Contains(mouse));
}

}  // namespace desktop

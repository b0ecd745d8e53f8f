// Drawing the banner at the bottom of the window.
#include "desktop/banner_strip.h"

#include <algorithm>
#include <string>

#include "desktop/sprite_painter.h"
#include "platform/core/engine.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/mobile_ads.h"

namespace desktop {
namespace {

// Paints the shown banner with ImGui draw calls, keeping no state of its own between frames. Shown
// looks the banner up afresh on each call, Area turns its size into a box on the drawable, and
// Draw fills that box back to front: background, picture, mark, text. Draw and the press test in
// Controls both take the box from Area, so what is seen and what can be tapped stay the same.
// Sizes inside the strip are fractions of its height, so it scales as a whole.
ImU32 Rgb(unsigned rgb, float a = 1.0f) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, static_cast<int>(a * 255.0f));
}

// The text cut at the end to fit the width, with an ellipsis.
std::string Fit(ImFont* font, float size, const std::string& text, float width) {
    if (font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str()).x <= width) return text;
    std::string cut = text;
    while (!cut.empty() && font->CalcTextSizeA(size, FLT_MAX, 0.0f, (cut + "...").c_str()).x > width) cut.pop_back();
    return cut + "...";
}

}  // namespace

engine::sdk::BannerView* BannerStrip::Shown() {
    // Without a current engine, or without the ads system in it, the answer is nullptr, so callers
    // need only one check.
    engine::Engine* engine = engine::Engine::TryCurrent();
    const engine::sdk::MobileAds* ads = engine ? engine->FindSystem<engine::sdk::MobileAds>() : nullptr;
    return ads ? ads->ShownBanner() : nullptr;
}

PixelBox BannerStrip::Area(const engine::sdk::BannerView& banner, float width, float height) {
    // Clamped to the drawable, so a banner larger than the window shrinks to it. A 320 by 50
    // banner on 1280 by 720 gives x from 480 to 800 and y from 670 to 720.
    const float w = std::min(width, banner.GetWidthInPixels());
    const float h = std::min(height, banner.GetHeightInPixels());
    return PixelBox{(width - w) * 0.5f, height - h, (width + w) * 0.5f, height};
}

void BannerStrip::Draw(ImDrawList& list, const engine::sdk::BannerView& banner, float width, float height,
                       ImVec2 mouse, ImFont* regular, ImFont* bold) {
    const PixelBox box = Area(banner, width, height);
    const float h = box.y1 - box.y0;
    const bool hovered = box.Contains(mouse);
    // ImGui takes the corner colours clockwise from the top left, so the first two are the top
    // edge and the darker pair is the bottom.
    list.AddRectFilledMultiColor(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1), Rgb(0x1D4E89), Rgb(0x1D4E89),
                                 Rgb(0x163B66), Rgb(0x163B66));
    if (hovered) list.AddRectFilled(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1), Rgb(0xFFFFFF, 0.08f));
    list.AddRect(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1), Rgb(0xFFC44D), 0.0f, 0, std::max(1.0f, h * 0.03f));

    // The picture: a seagull on a light disc.
    const float pad = h * 0.12f;
    const ImVec2 disc0(box.x0 + pad, box.y0 + pad);
    // The disc's square takes its width from the height: at h = 50 the pad is 6 and both sides are
    // 38.
    const ImVec2 disc1(box.x0 + h - pad, box.y1 - pad);
    list.AddCircleFilled(ImVec2((disc0.x + disc1.x) * 0.5f, (disc0.y + disc1.y) * 0.5f), (disc1.x - disc0.x) * 0.5f,
                         Rgb(0xBFE3F7), 32);
    PaintSprite(list, "IconSeagull", ImVec2(disc0.x + pad * 0.5f, disc0.y + pad * 0.5f),
                ImVec2(disc1.x - pad * 0.5f, disc1.y - pad * 0.5f), ImVec4(1, 1, 1, 1), SpriteState{});

    // The "Ad" mark at the top right, as every banner carries.
    const float markSize = h * 0.2f;
    const ImVec2 markExtent = bold->CalcTextSizeA(markSize, FLT_MAX, 0.0f, "Ad");
    // The plate is wider than its text by 0.1h and starts 0.16h further left than the text's width
    // needs, which leaves 0.06h to the right edge: 3 pixels at h = 50.
    const ImVec2 mark0(box.x1 - markExtent.x - h * 0.16f, box.y0 + h * 0.06f);
    list.AddRectFilled(mark0, ImVec2(mark0.x + markExtent.x + h * 0.1f, mark0.y + markExtent.y + h * 0.02f),
                       Rgb(0xFFC44D), h * 0.04f);
    list.AddText(bold, markSize, ImVec2(mark0.x + h * 0.05f, mark0.y + h * 0.01f), Rgb(0x3A2508), "Ad");

    const engine::sdk::AdUnit& unit = banner.unit();
    const float textX = box.x0 + h + pad * 0.5f;
    // The headline shares its height with the mark, so its room ends 0.14h before the plate
    // begins.
    const float room = box.x1 - textX - markExtent.x - h * 0.3f;
    const float headlineSize = h * 0.36f;
    const float bodySize = h * 0.24f;
    const std::string headline = Fit(bold, headlineSize, unit.headline.empty() ? "Featherfall" : unit.headline, room);
    // The body starts at 0.56h, below the mark, so it may run on to one pad from the right edge.
    const std::string body = Fit(regular, bodySize, unit.body, box.x1 - textX - pad);
    list.AddText(bold, headlineSize, ImVec2(textX, box.y0 + h * 0.1f), Rgb(0xFFFFFF), headline.c_str());
    list.AddText(regular, bodySize, ImVec2(textX, box.y0 + h * 0.56f), Rgb(0xE8F1FA), body.c_str());
}

}  // namespace desktop

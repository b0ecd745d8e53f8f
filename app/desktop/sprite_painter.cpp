// The procedural pictures of the UI.
#include "desktop/sprite_painter.h"

#include "desktop/edge_arrow_painter.h"
#include "desktop/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace desktop {
namespace {

// Turns a sprite name and a pixel rectangle into draw list shapes, and answers questions about
// what such a sprite covers. PaintSprite picks a painter by name; the painter fits a square or
// wide unit frame into the rectangle, places its parts through that frame in fractions of its
// size, and takes its colours through Col, which applies the tint. Later shapes lie over earlier
// ones, so the order of calls within a painter is part of the picture. OpaqueCovers, DimsWholly
// and PaintsWithin draw nothing: they restate the geometry and colours used by the painters, so a
// change to a panel's rounding, shadow or pressed offset has to be carried over to them. No state
// is kept between calls apart from what goes into the list.
constexpr float kPi = 3.14159265f;

ImU32 Col(ImVec4 c, ImVec4 tint, float shade = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.x * tint.x * shade, 0.0f, 1.0f), std::clamp(c.y * tint.y * shade, 0.0f, 1.0f),
               std::clamp(c.z * tint.z * shade, 0.0f, 1.0f), std::clamp(c.w * tint.w, 0.0f, 1.0f)));
}

// Reads the number as 0xRRGGBB, with alpha passed apart: 0xF39A1E gives 243/255, 154/255 and
// 30/255, about 0.953, 0.604 and 0.118.
ImVec4 Rgb(unsigned rgb, float a = 1.0f) {
    return ImVec4(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(rgb & 0xFF) / 255.0f, a);
}

// Maps unit coordinates (0..1 across the rectangle, kept square and centred) to the screen.
struct Frame {
    ImVec2 origin;
    // One scale serves both axes, so circles stay round; painters multiply radii and line widths
    // by it to keep them in proportion to the picture.
    float size = 1.0f;
    ImVec2 operator()(float x, float y) const { return ImVec2(origin.x + x * size, origin.y + y * size); }
};

// The side is the shorter of the two, and the spare length is split evenly. A 100 by 40 area at
// the origin gives a side of 40 starting at (30, 0), so f(0.5, 0.5) lands on its centre (50, 20).
Frame SquareIn(ImVec2 min, ImVec2 max) {
    const float w = max.x - min.x;
    const float h = max.y - min.y;
    const float s = std::min(w, h);
    return Frame{ImVec2(min.x + (w - s) * 0.5f, min.y + (h - s) * 0.5f), s};
}

// A wide frame for weapon pictures: unit x across the width, y scaled to keep proportions.
struct WideFrame {
    ImVec2 origin;
    float width = 1.0f;
    // Unlike Frame, the two axes have separate scales, so equal steps in x and y are not equal in
    // pixels; a thickness has to be tied to one of them, as the Colt's trigger guard is to the
    // height.
    float height = 1.0f;
    ImVec2 operator()(float x, float y) const { return ImVec2(origin.x + x * width, origin.y + y * height); }
};

// Shrinks whichever side is too long for the aspect. With 2.2, an area of 300 by 100 becomes 220
// by 100, moved in by 40 on the left; one of 100 by 100 becomes about 100 by 45.5. The height must
// not be zero, which PaintSprite ensures by leaving early on empty rectangles.
WideFrame WideIn(ImVec2 min, ImVec2 max, float aspect) {
    float w = max.x - min.x;
    float h = max.y - min.y;
    if (w / h > aspect) {
        w = h * aspect;
    } else {
        h = w / aspect;
    }
    return WideFrame{ImVec2((min.x + max.x - w) * 0.5f, (min.y + max.y - h) * 0.5f), w, h};
}

// The points must form a convex outline in order around it. Concave pictures have to be split
// first, as StarShape and the hills of GroupPicture do.
void Poly(ImDrawList& list, std::initializer_list<ImVec2> points, ImU32 color) {
    list.AddConvexPolyFilled(points.begin(), static_cast<int>(points.size()), color);
}

// A dialog's corner rounding, no more than its sides allow (as the panel takes it).
float DialogRounding(ImVec2 min, ImVec2 max) {
    // Five percent of the height, at most 40 pixels: 600 high gives 30, 1000 high gives 40 rather
    // than 50. PaintSprite and OpaqueCovers both take the radius from here, so the area reported
    // as covered matches the corners drawn.
    const float rounding = std::min((max.y - min.y) * 0.05f, 40.0f);
    return std::min(rounding, std::min(max.x - min.x, max.y - min.y) * 0.5f);
}

void RoundedPanel(ImDrawList& list, ImVec2 min, ImVec2 max, ImVec4 top, ImVec4 bottom, ImVec4 border, ImVec4 tint,
                  float rounding, float shade, float borderWidth) {
    // Callers derive the rounding from the height alone, so a narrow panel could ask for more than
    // half its width; this limits it.
    const float r = std::min(rounding, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    // Shadow, body (the upper half lighter where the two colours differ), then the border. Under
    // an opaque body only the shadow's rim shows: more than a pixel in from the body's rounded
    // edge, its pixels are the body's alone.
    const ImU32 body = Col(bottom, tint, shade);
    // The shadow is the panel's own size moved 3 pixels right and 5 down. PaintsWithin allows for
    // this offset, so a larger one needs a larger reach there.
    const ImVec2 shadowMin(min.x + 3, min.y + 5);
    const ImVec2 shadowMax(max.x + 3, max.y + 5);
    const ImU32 shadow = Col(Rgb(0x000000, 0.25f), tint);
    // Tests the packed byte rather than the float, since the byte is what gets blended: an alpha
    // of 0.999 rounds to 255 and counts as opaque.
    const auto opaque = [](ImU32 color) { return ((color >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF; };
    if (opaque(body)) {
        FillRoundRectUnder(list, shadowMin, shadowMax, shadow, r, min, max, r);
    } else {
        // A translucent body lets the shadow show through, so here the shadow must be drawn whole.
        FillRoundRect(list, shadowMin, shadowMax, shadow, r);
    }
    // Alpha is not compared. A dialog passes the same colour twice and so skips the second fill.
    const bool twoTone = top.x != bottom.x || top.y != bottom.y || top.z != bottom.z;
    const ImU32 upper = Col(top, tint, shade);
    const ImVec2 mid(max.x, min.y + (max.y - min.y) * 0.5f);
    // Both colours have to be opaque: through a translucent upper half the body beneath would be
    // seen, and leaving it out would change the blended colour.
    if (twoTone && opaque(upper) && opaque(body)) {
        // Under the opaque upper half only the body's rim shows.
        FillRoundRectUnder(list, min, max, body, r, min, mid, r);
    } else {
        FillRoundRect(list, min, max, body, r);
    }
    // Just the top corners are rounded, so the lower edge runs straight across the middle of the
    // panel and meets the body without notches at the sides.
    if (twoTone) FillRoundRect(list, min, mid, upper, r, ImDrawFlags_RoundCornersTop);
    // Drawn last to cover the joins of the fills, and without the shade, so the outline keeps its
    // colour while the panel is hovered, pressed or disabled.
    StrokeRoundRect(list, min, max, Col(border, tint), r, 0, borderWidth);
}

// The wing comes last, over the body, and wingSpan sets how far its tip rises: 0.3 puts the tip at
// (0.44, 0.2), 0.42 at (0.416, 0.08). The species differ in colours and this span alone, except
// the eagle, which PaintSprite paints over further.
void Bird(ImDrawList& list, const Frame& f, ImVec4 body, ImVec4 wing, ImVec4 beak, ImVec4 tint, float wingSpan) {
    // Side view facing right: tail, body, head, beak, one raised wing.
    Poly(list, {f(0.06f, 0.42f), f(0.3f, 0.5f), f(0.3f, 0.64f), f(0.04f, 0.6f)}, Col(body, tint, 0.85f));
    FillEllipse(list, f(0.47f, 0.56f), 0.25f * f.size, 0.15f * f.size, Col(body, tint), 20);
    FillCircle(list, f(0.72f, 0.44f), 0.11f * f.size, Col(body, tint, 1.05f), 16);
    Poly(list, {f(0.8f, 0.4f), f(0.96f, 0.46f), f(0.8f, 0.5f)}, Col(beak, tint));
    FillCircle(list, f(0.75f, 0.41f), 0.022f * f.size, Col(Rgb(0x101010), tint), 8);
    Poly(list, {f(0.36f, 0.52f), f(0.56f, 0.5f), f(0.5f - wingSpan * 0.2f, 0.5f - wingSpan)}, Col(wing, tint));
}

// Two discs of one radius, the darker 0.04 lower, leave a crescent of the darker colour as the
// coin's thickness. Their outer edges reach from 0.04 to 0.96, inside the frame.
void Coin(ImDrawList& list, const Frame& f, ImVec4 tint) {
    FillCircle(list, f(0.5f, 0.52f), 0.44f * f.size, Col(Rgb(0xB7841A), tint), 24);
    FillCircle(list, f(0.5f, 0.48f), 0.44f * f.size, Col(Rgb(0xF4C542), tint), 24);
    StrokeCircle(list, f(0.5f, 0.48f), 0.32f * f.size, Col(Rgb(0xC8961E), tint), 24, 0.05f * f.size);
    Poly(list, {f(0.5f, 0.26f), f(0.58f, 0.44f), f(0.5f, 0.7f), f(0.42f, 0.44f)}, Col(Rgb(0xFFF1B0), tint));
}

// A star is concave, so it is built from ten triangles that share the centre, each spanning 36
// degrees. Even steps run from an outer point to an inner one, odd steps back again; the first
// starts at -90 degrees, which is straight up because screen y grows downwards.
void StarShape(ImDrawList& list, ImVec2 c, float outer, float inner, ImU32 color) {
    for (int i = 0; i < 10; ++i) {
        const float a0 = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float a1 = -kPi / 2 + static_cast<float>(i + 1) * kPi / 5;
        const float r0 = i % 2 == 0 ? outer : inner;
        const float r1 = i % 2 == 0 ? inner : outer;
        Poly(list, {c, ImVec2(c.x + std::cos(a0) * r0, c.y + std::sin(a0) * r0), ImVec2(c.x + std::cos(a1) * r1, c.y + std::sin(a1) * r1)},
             color);
    }
}

// The hands are fixed, not set from any time. The red pivot is drawn last to hide where they join.
void Clock(ImDrawList& list, const Frame& f, ImVec4 tint) {
    FillCircle(list, f(0.5f, 0.5f), 0.44f * f.size, Col(Rgb(0xF5F5F0), tint), 24);
    StrokeCircle(list, f(0.5f, 0.5f), 0.44f * f.size, Col(Rgb(0x2E6FE0), tint), 24, 0.07f * f.size);
    list.AddLine(f(0.5f, 0.5f), f(0.5f, 0.22f), Col(Rgb(0x202020), tint), 0.07f * f.size);
    list.AddLine(f(0.5f, 0.5f), f(0.7f, 0.6f), Col(Rgb(0x202020), tint), 0.06f * f.size);
    FillCircle(list, f(0.5f, 0.5f), 0.05f * f.size, Col(Rgb(0xD03020), tint), 10);
}

// The shackle is a full ring centred on the body's top edge at 0.42; the body, drawn after it,
// hides the lower half and leaves an arch.
void Padlock(ImDrawList& list, const Frame& f, ImVec4 tint) {
    StrokeCircle(list, f(0.5f, 0.42f), 0.2f * f.size, Col(Rgb(0xC9CCD2), tint), 20, 0.08f * f.size);
    FillRoundRect(list, f(0.22f, 0.42f), f(0.78f, 0.88f), Col(Rgb(0xE2B33C), tint), 0.06f * f.size);
    FillCircle(list, f(0.5f, 0.6f), 0.06f * f.size, Col(Rgb(0x3A2A10), tint), 10);
    FillRoundRect(list, f(0.47f, 0.6f), f(0.53f, 0.76f), Col(Rgb(0x3A2A10), tint));
}

void Speaker(ImDrawList& list, const Frame& f, ImVec4 tint, bool on) {
    const ImU32 c = Col(Rgb(0x30343C), tint);
    FillRoundRect(list, f(0.16f, 0.38f), f(0.34f, 0.62f), c);
    Poly(list, {f(0.3f, 0.38f), f(0.54f, 0.18f), f(0.54f, 0.82f), f(0.3f, 0.62f)}, c);
    if (on) {
        // Angles are in radians from the rightward axis, so the arc opens about 52 degrees above
        // and below it. PathStroke clears the path, which is why each wave is stroked before the
        // next begins; otherwise the two would be joined by a line.
        list.PathArcTo(f(0.54f, 0.5f), 0.16f * f.size, -0.9f, 0.9f, 12);
        list.PathStroke(c, 0, 0.06f * f.size);
        list.PathArcTo(f(0.54f, 0.5f), 0.3f * f.size, -0.9f, 0.9f, 16);
        list.PathStroke(c, 0, 0.06f * f.size);
    } else {
        const ImU32 red = Col(Rgb(0xD0342C), tint);
        list.AddLine(f(0.64f, 0.34f), f(0.9f, 0.66f), red, 0.08f * f.size);
        list.AddLine(f(0.9f, 0.34f), f(0.64f, 0.66f), red, 0.08f * f.size);
    }
}

void Bullet(ImDrawList& list, const Frame& f, ImVec4 tint, bool locked) {
    const ImVec4 brass = locked ? Rgb(0x8A8A8A) : Rgb(0xE0A93A);
    FillRoundRect(list, f(0.36f, 0.42f), f(0.64f, 0.84f), Col(brass, tint), 0.03f * f.size);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle, giving
    // the rounded tip on top of the case. Its radius of 0.14 is half the case's width.
    list.PathArcTo(f(0.5f, 0.42f), 0.14f * f.size, kPi, 2 * kPi, 10);
    list.PathFillConvex(Col(locked ? Rgb(0x6A6A6A) : Rgb(0xB87333), tint));
    FillRoundRect(list, f(0.34f, 0.78f), f(0.66f, 0.86f), Col(brass, tint, 0.8f));
    // The plus of a purchase.
    const ImU32 plus = Col(locked ? Rgb(0xBBBBBB) : Rgb(0xFFFFFF), tint);
    FillCircle(list, f(0.76f, 0.3f), 0.17f * f.size, Col(locked ? Rgb(0x555555) : Rgb(0x2FA84F), tint), 14);
    list.AddLine(f(0.67f, 0.3f), f(0.85f, 0.3f), plus, 0.05f * f.size);
    list.AddLine(f(0.76f, 0.21f), f(0.76f, 0.39f), plus, 0.05f * f.size);
}

// Takes no shade, so weapon pictures look the same in every button state. A name that matches none
// of the cases draws nothing: PaintSprite has already chosen this branch by the prefix and does
// not fall back to the plain area.
void Weapon(ImDrawList& list, std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint) {
    const ImVec4 steel = Rgb(0x2E3036);
    const ImVec4 wood = Rgb(0x8A4E22);
    if (name == "WeaponTirkaman") {
        // This picture is upright and uses the square frame, then returns before the wide frame
        // for the long weapons is set up.
        const Frame f = SquareIn(min, max);
        const ImU32 w = Col(wood, tint);
        list.AddLine(f(0.5f, 0.92f), f(0.5f, 0.55f), w, 0.12f * f.size);
        list.AddLine(f(0.5f, 0.58f), f(0.26f, 0.14f), w, 0.1f * f.size);
        list.AddLine(f(0.5f, 0.58f), f(0.74f, 0.14f), w, 0.1f * f.size);
        list.AddLine(f(0.26f, 0.16f), f(0.5f, 0.42f), Col(Rgb(0x3B2A20), tint), 0.035f * f.size);
        list.AddLine(f(0.74f, 0.16f), f(0.5f, 0.42f), Col(Rgb(0x3B2A20), tint), 0.035f * f.size);
        // Drawn after the two bands to cover the point (0.5, 0.42) where they meet.
        FillCircle(list, f(0.5f, 0.42f), 0.06f * f.size, Col(Rgb(0x807C75), tint), 10);
        return;
    }
    const WideFrame f = WideIn(min, max, 2.2f);
    if (name == "WeaponColt") {
        Poly(list, {f(0.18f, 0.3f), f(0.85f, 0.3f), f(0.85f, 0.5f), f(0.18f, 0.5f)}, Col(steel, tint));
        Poly(list, {f(0.22f, 0.48f), f(0.42f, 0.48f), f(0.36f, 0.92f), f(0.16f, 0.88f)}, Col(wood, tint));
        StrokeRoundRect(list, f(0.42f, 0.5f), f(0.56f, 0.68f), Col(steel, tint), 0.0f, 0, 0.03f * f.height);
    } else if (name == "WeaponShotgun") {
        Poly(list, {f(0.32f, 0.32f), f(0.98f, 0.32f), f(0.98f, 0.42f), f(0.32f, 0.42f)}, Col(steel, tint));
        Poly(list, {f(0.32f, 0.44f), f(0.9f, 0.44f), f(0.9f, 0.5f), f(0.32f, 0.5f)}, Col(steel, tint, 1.2f));
        Poly(list, {f(0.26f, 0.3f), f(0.4f, 0.3f), f(0.4f, 0.56f), f(0.26f, 0.56f)}, Col(steel, tint, 0.8f));
        Poly(list, {f(0.02f, 0.58f), f(0.28f, 0.36f), f(0.3f, 0.54f), f(0.06f, 0.8f)}, Col(wood, tint));
        Poly(list, {f(0.5f, 0.5f), f(0.72f, 0.5f), f(0.72f, 0.6f), f(0.5f, 0.6f)}, Col(wood, tint));
    } else if (name == "WeaponAk47" || name == "WeaponM4") {
        const bool ak = name == "WeaponAk47";
        // Both rifles share the receiver, barrel, fore-end, stock and grip outlines; they differ
        // in this colour, in the magazine and in the extra block on top of the M4.
        const ImVec4 furniture = ak ? wood : Rgb(0x1E1F23);
        Poly(list, {f(0.3f, 0.34f), f(0.7f, 0.34f), f(0.7f, 0.5f), f(0.3f, 0.5f)}, Col(steel, tint));
        Poly(list, {f(0.7f, 0.38f), f(0.98f, 0.38f), f(0.98f, 0.44f), f(0.7f, 0.44f)}, Col(steel, tint, 0.9f));
        Poly(list, {f(0.66f, 0.36f), f(0.84f, 0.36f), f(0.84f, 0.5f), f(0.66f, 0.5f)}, Col(furniture, tint));
        Poly(list, {f(0.02f, 0.4f), f(0.3f, 0.36f), f(0.3f, 0.5f), f(0.04f, 0.64f)}, Col(furniture, tint));
        if (ak) {
            Poly(list, {f(0.5f, 0.5f), f(0.58f, 0.5f), f(0.64f, 0.86f), f(0.56f, 0.88f)}, Col(Rgb(0x3A2A1E), tint));
        } else {
            Poly(list, {f(0.5f, 0.5f), f(0.58f, 0.5f), f(0.6f, 0.84f), f(0.52f, 0.84f)}, Col(Rgb(0x2C2D31), tint));
            Poly(list, {f(0.4f, 0.24f), f(0.6f, 0.24f), f(0.6f, 0.34f), f(0.4f, 0.34f)}, Col(Rgb(0x1E1F23), tint));
        }
        Poly(list, {f(0.36f, 0.5f), f(0.42f, 0.5f), f(0.4f, 0.72f), f(0.33f, 0.7f)}, Col(furniture, tint, 0.8f));
    }
}

// Ten discs stand 36 degrees apart, their alpha rising from 0.1 to 1.0 with the angle. The angle
// grows with time, so the brightest disc leads and the fainter ones trail it. At 5 radians a
// second a turn takes about 1.26 seconds.
void Spinner(ImDrawList& list, const Frame& f, ImVec4 tint, float time) {
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 2 * kPi / 10 + time * 5.0f;
        const float alpha = static_cast<float>(i + 1) / 10.0f;
        FillCircle(list, f(0.5f + std::cos(a) * 0.36f, 0.5f + std::sin(a) * 0.36f), 0.07f * f.size,
                             Col(Rgb(0xFFFFFF, alpha), tint), 10);
    }
}

// A group's landscape on the level map: sky, far and near hills, a sun and a path of stones,
// in the group's own light (morning, noon, coast, dusk).
void GroupPicture(ImDrawList& list, ImVec2 min, ImVec2 max, ImVec4 tint, int group) {
    struct Palette {
        unsigned skyTop, skyLow, far, near, sun;
    };
    constexpr Palette kPalettes[] = {
        {0x6EC6F5, 0xD8F1FF, 0x8CCB7A, 0x4E9A3E, 0xFFF2A8},
        {0x3F9BE0, 0xBFE6FF, 0xB9B36A, 0x7E8A35, 0xFFFFFF},
        {0x58A8D8, 0xF3E7C8, 0x6FB6C9, 0xE3CF94, 0xFFE9A0},
        {0x3B3F7A, 0xF39A6B, 0x6B5A7E, 0x3D3350, 0xFFC46B},
    };
    // The group comes from a character of the sprite's name and may lie outside the table, so the
    // index is limited: 7 uses the last palette. The hill phase further down uses the group as
    // given.
    const Palette& p = kPalettes[std::clamp(group, 0, 3)];
    const float w = max.x - min.x;
    const float h = max.y - min.y;
    // Reaches 4 pixels beyond the picture on each side; the sky and hills then cover the middle
    // and leave a frame.
    FillRoundRect(list, ImVec2(min.x - 4, min.y - 4), ImVec2(max.x + 4, max.y + 4), Col(Rgb(0x5A4630), tint), 6.0f);
    // Strips side by side: without the soft edge of each, no seam shows between them.
    const ImDrawListFlags flags = list.Flags;
    // With smoothing off, the sun below is also drawn as ImGui's own polygon, so its 28 segments
    // decide how round it looks.
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // The sky ends at 0.62 of the height, but the far hills rise at least to 0.5 and are filled
    // down to the bottom, so no gap opens between them.
    list.AddRectFilledMultiColor(min, ImVec2(max.x, min.y + h * 0.62f), Col(Rgb(p.skyTop), tint), Col(Rgb(p.skyTop), tint),
                                 Col(Rgb(p.skyLow), tint), Col(Rgb(p.skyLow), tint));
    FillCircle(list, ImVec2(min.x + w * 0.78f, min.y + h * 0.2f), h * 0.09f, Col(Rgb(p.sun), tint), 28);
    constexpr int kSteps = 24;
    // One more point than strips, since each strip needs a left and a right edge.
    ImVec2 hill[kSteps + 1];
    for (int pass = 0; pass < 2; ++pass) {
        const float base = pass == 0 ? 0.5f : 0.66f;
        const float swell = pass == 0 ? 0.12f : 0.08f;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            // The sine is mapped to 0..1 before scaling, so the top stays between base - swell and
            // base: 0.38 to 0.5 for the far hills, 0.58 to 0.66 for the near ones. For group 0 the
            // far hills start at 0.5 - 0.12 * 0.5 = 0.44. Adding the group shifts the wave, so the
            // groups' outlines differ.
            const float y = base - swell * (0.5f + 0.5f * std::sin(t * kPi * (pass == 0 ? 3.0f : 2.0f) + group));
            hill[i] = ImVec2(min.x + w * t, min.y + h * y);
        }
        // Hills are drawn as vertical strips so a wavy top stays convex piece by piece.
        const ImU32 color = Col(Rgb(pass == 0 ? p.far : p.near), tint);
        for (int i = 0; i < kSteps; ++i) {
            // Neighbouring strips use the very same edge points, so they meet exactly.
            const ImVec2 quad[4] = {hill[i], hill[i + 1], ImVec2(hill[i + 1].x, max.y), ImVec2(hill[i].x, max.y)};
            list.AddConvexPolyFilled(quad, 4, color);
        }
    }
    // Restored before the stones so that they, and whatever is drawn into the list afterwards, get
    // their smooth edges back.
    list.Flags = flags;
    for (int i = 0; i < 7; ++i) {
        const float t = 0.1f + 0.13f * static_cast<float>(i);
        FillCircle(list, ImVec2(min.x + w * t, min.y + h * (0.86f - 0.05f * std::sin(t * 7.0f))), h * 0.02f,
                             Col(Rgb(0xF4EBD6, 0.85f), tint), 12);
    }
}

// A round arrow button pointing left or right.
void Arrow(ImDrawList& list, const Frame& f, ImVec4 tint, float shade, bool right) {
    FillCircle(list, f(0.5f, 0.53f), 0.46f * f.size, Col(Rgb(0x000000, 0.25f), tint), 32);
    FillCircle(list, f(0.5f, 0.5f), 0.46f * f.size, Col(Rgb(0xF39A1E), tint, shade), 32);
    StrokeCircle(list, f(0.5f, 0.5f), 0.46f * f.size, Col(Rgb(0x9A5A0C), tint), 32, 0.03f * f.size);
    // Mirrors the triangle about the centre: the tip lies at x 0.7 for right and 0.3 for left, the
    // base at 0.38 or 0.62.
    const float d = right ? 1.0f : -1.0f;
    Poly(list, {f(0.5f + 0.2f * d, 0.5f), f(0.5f - 0.12f * d, 0.26f), f(0.5f - 0.12f * d, 0.74f)},
         Col(Rgb(0xFFFFFF), tint));
}

}  // namespace

bool OpaqueCovers(std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint, ImVec2* coveredMin, ImVec2* coveredMax) {
    // Dialog is the one name accepted, and just at full tint alpha. On this early return the two
    // outputs are left untouched.
    if (name != "Dialog" || tint.w < 1.0f || max.x <= min.x || max.y <= min.y) return false;
    // More than a pixel in from the rounded edge the panel's own colour is all that shows.
    const float inset = DialogRounding(min, max) + 1.0f;
    *coveredMin = ImVec2(min.x + inset, min.y + inset);
    *coveredMax = ImVec2(max.x - inset, max.y - inset);
    // A dialog too small for the inset gives an empty or inverted area and false, though the
    // outputs have been written by then, so callers must go by the result. An 800 by 600 dialog
    // has rounding 30 and inset 31, leaving 738 by 538.
    return coveredMax->x > coveredMin->x && coveredMax->y > coveredMin->y;
}

bool DimsWholly(std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint, ImVec2 screen, float* shade) {
    // The rectangle may be larger than the screen, but falling short on any side leaves part of it
    // undimmed.
    if (name != "Dim" || min.x > 0.0f || min.y > 0.0f || max.x < screen.x || max.y < screen.y) return false;
    // The layer's colour as it is drawn, alpha to the byte.
    const ImU32 color = Col(ImVec4(1, 1, 1, 1), tint);
    const ImU32 alpha = (color >> IM_COL32_A_SHIFT) & 0xFF;
    // Any colour left after packing rules the layer out, because scaling what lies beneath can
    // stand in for black alone. Full transparency and full opacity are refused too. A black tint
    // of alpha 0.5 packs to 128 and gives a shade of 1 - 128/255, about 0.498.
    if ((color & ~IM_COL32_A_MASK) != 0 || alpha == 0 || alpha == 0xFF) return false;
    *shade = 1.0f - static_cast<float>(alpha) / 255.0f;
    return true;
}

bool PaintsWithin(ImVec2 min, ImVec2 max, ImVec2 coveredMin, ImVec2 coveredMax) {
    // A panel's shadow falls 5 pixels down, a pressed button sinks by 4% of its height, and an
    // outline or a frame reaches a few pixels out; the edges' smoothing adds one.
    const float reach = 8.0f + 0.05f * (max.y - min.y);
    // The same reach is applied on all four sides, so the answer errs towards false. For a height
    // of 100 it is 13: a pressed button's shadow takes 5 + 4 and the smoothing 1, leaving 3 for
    // the outline.
    return min.x - reach >= coveredMin.x && min.y - reach >= coveredMin.y && max.x + reach <= coveredMax.x &&
           max.y + reach <= coveredMax.y;
}

// The first matching name wins, so exact names that begin with a tested prefix must come before
// that prefix. PaintEdgeArrow is tried after the names known here, and a name it does not take
// ends as a plain rounded area.
void PaintSprite(ImDrawList& list, std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint, const SpriteState& state) {
    // An invisible picture (a press catcher) costs the software rasteriser a whole blended area.
    if (max.x <= min.x || max.y <= min.y || tint.w <= 0.0f) return;
    // Disabled outweighs pressed, and pressed outweighs hovered. The value affects just those
    // parts that pass it to Col; many icons ignore it.
    const float shade = state.disabled ? 0.6f : state.pressed ? 0.78f : state.hovered ? 1.08f : 1.0f;
    const float height = max.y - min.y;
    if (name == "Dim" && state.coveredMax.x > state.coveredMin.x && state.coveredMax.y > state.coveredMin.y) {
        // The square layer round the covered part, in four pieces that meet on shared edges.
        const ImU32 color = Col(ImVec4(1, 1, 1, 1), tint);
        // Keeps the hole inside the layer, so a covered part reaching past an edge gives an empty
        // strip rather than an inverted one. For a layer of 1280 by 720 and a hole from (400, 200)
        // to (800, 500), the pieces are 1280 by 200 above, 1280 by 220 below, and 400 by 300 and
        // 480 by 300 at the sides.
        const ImVec2 a(std::clamp(state.coveredMin.x, min.x, max.x), std::clamp(state.coveredMin.y, min.y, max.y));
        const ImVec2 b(std::clamp(state.coveredMax.x, min.x, max.x), std::clamp(state.coveredMax.y, min.y, max.y));
        FillRoundRect(list, min, ImVec2(max.x, a.y), color);
        FillRoundRect(list, ImVec2(min.x, b.y), max, color);
        // The side pieces span just the hole's height; if they overlapped the top or bottom piece,
        // the translucent colour would be blended twice there and show as a darker band.
        FillRoundRect(list, ImVec2(min.x, a.y), ImVec2(a.x, b.y), color);
        FillRoundRect(list, ImVec2(b.x, a.y), ImVec2(max.x, b.y), color);
    } else if (name == "Dim" || name == "LockLayer" || name == "ButtonShade") {
        const float rounding = name == "LockLayer" ? height * 0.08f : name == "ButtonShade" ? height * 0.3f : 0.0f;
        FillRoundRect(list, min, max, Col(ImVec4(1, 1, 1, 1), tint), rounding);
    } else if (name == "Panel") {
        list.AddRectFilledMultiColor(min, max, Col(Rgb(0x7EC8F0), tint), Col(Rgb(0x7EC8F0), tint),
                                     Col(Rgb(0xCFEFC0), tint), Col(Rgb(0xCFEFC0), tint));
    } else if (name == "Dialog") {
        RoundedPanel(list, min, max, Rgb(0xFBF6EA), Rgb(0xFBF6EA), Rgb(0x8C6A3C), tint, DialogRounding(min, max), 1.0f,
                     std::clamp(height * 0.008f, 2.0f, 6.0f));
    } else if (name == "Button") {
        // The whole panel moves, shadow and border included. PaintsWithin counts 5% of the height
        // to take in this 4%.
        const ImVec2 offset = state.pressed ? ImVec2(0, height * 0.04f) : ImVec2(0, 0);
        RoundedPanel(list, ImVec2(min.x + offset.x, min.y + offset.y), ImVec2(max.x + offset.x, max.y + offset.y),
                     Rgb(0xFFC44D), Rgb(0xF39A1E), Rgb(0x9A5A0C), tint, height * 0.3f, shade, std::max(1.5f, height * 0.03f));
    } else if (name == "HudChip") {
        FillRoundRect(list, min, max, Col(ImVec4(1, 1, 1, 1), tint), height * 0.3f);
    } else if (name == "SliderTrack") {
        FillRoundRect(list, min, max, Col(Rgb(0x101418, 0.75f), tint), height * 0.5f);
    } else if (name == "WeaponSlot") {
        // Tested before the "Weapon" prefix, which would otherwise send this name to Weapon and
        // leave the slot unpainted.
        RoundedPanel(list, min, max, Rgb(0xE8EEF4), Rgb(0xC9D3DE), Rgb(0x54616E), tint, height * 0.12f, shade,
                     std::max(1.5f, height * 0.02f));
    } else if (name == "IconPigeon") {
        Bird(list, SquareIn(min, max), Rgb(0x8A8F99), Rgb(0x5B5F68), Rgb(0x3A3434), tint, 0.3f);
    } else if (name == "IconCrow") {
        Bird(list, SquareIn(min, max), Rgb(0x1D1D22), Rgb(0x0E0E11), Rgb(0x2A2A2E), tint, 0.34f);
    } else if (name == "IconSeagull") {
        Bird(list, SquareIn(min, max), Rgb(0xF4F4F2), Rgb(0xA9B2BC), Rgb(0xF0C030), tint, 0.4f);
    } else if (name == "IconEagle") {
        const Frame f = SquareIn(min, max);
        Bird(list, f, Rgb(0x6A4322), Rgb(0x4B2E15), Rgb(0xE8B628), tint, 0.42f);
        // A pale disc slightly smaller than the bird's head, 0.1 against 0.11, covers it. The eye
        // drawn by Bird disappears under it, hence the second eye.
        FillCircle(list, f(0.72f, 0.44f), 0.1f * f.size, Col(Rgb(0xF1EDE3), tint), 16);
        FillCircle(list, f(0.75f, 0.41f), 0.022f * f.size, Col(Rgb(0x101010), tint), 8);
    } else if (name == "IconCoin") {
        Coin(list, SquareIn(min, max), tint);
    } else if (name == "IconScore") {
        const Frame f = SquareIn(min, max);
        // The darker star, 0.04 lower, shows below the bright one as its thickness, like the
        // coin's lower disc.
        StarShape(list, f(0.5f, 0.54f), 0.46f * f.size, 0.2f * f.size, Col(Rgb(0xB07A12), tint));
        StarShape(list, f(0.5f, 0.5f), 0.46f * f.size, 0.2f * f.size, Col(Rgb(0xFFD54A), tint));
    } else if (name == "IconClock") {
        Clock(list, SquareIn(min, max), tint);
    } else if (name == "MarkNone") {
        const Frame f = SquareIn(min, max);
        FillCircle(list, f(0.5f, 0.5f), 0.42f * f.size, Col(Rgb(0xA0A4AA), tint), 20);
        list.AddLine(f(0.28f, 0.5f), f(0.72f, 0.5f), Col(Rgb(0xFFFFFF), tint), 0.1f * f.size);
    } else if (name == "Lock") {
        Padlock(list, SquareIn(min, max), tint);
    } else if (name == "SoundOn" || name == "SoundOff") {
        const Frame f = SquareIn(min, max);
        FillCircle(list, f(0.5f, 0.5f), 0.48f * f.size, Col(Rgb(0xFFFFFF, 0.9f), tint, shade), 24);
        Speaker(list, f, tint, name == "SoundOn");
    } else if (name == "AmmoButtonLocked" || name == "AmmoButtonActive") {
        const Frame f = SquareIn(min, max);
        FillCircle(list, f(0.5f, 0.5f), 0.48f * f.size, Col(Rgb(0x1C2430, 0.8f), tint, shade), 24);
        Bullet(list, f, tint, name == "AmmoButtonLocked");
    } else if (name.substr(0, 6) == "Weapon") {
        Weapon(list, name, min, max, tint);
    } else if (name == "FireButton") {
        const Frame f = SquareIn(min, max);
        // Pressing shrinks the discs and the rim to 94%; the sight is sized from the frame and
        // stays as it is.
        const float r = 0.46f * f.size * (state.pressed ? 0.94f : 1.0f);
        FillCircle(list, f(0.5f, 0.53f), r, Col(Rgb(0x000000, 0.3f), tint), 40);
        FillCircle(list, f(0.5f, 0.5f), r, Col(Rgb(0xC8281E, 0.85f), tint, shade), 40);
        FillCircle(list, f(0.5f, 0.46f), r * 0.82f, Col(Rgb(0xE8453A, 0.85f), tint, shade), 40);
        StrokeCircle(list, f(0.5f, 0.5f), r, Col(Rgb(0xFFFFFF, 0.8f), tint), 40, 0.025f * f.size);
        // A sight in the middle.
        const ImU32 white = Col(Rgb(0xFFFFFF, 0.95f), tint);
        StrokeCircle(list, f(0.5f, 0.5f), 0.16f * f.size, white, 24, 0.03f * f.size);
        list.AddLine(f(0.5f, 0.26f), f(0.5f, 0.4f), white, 0.03f * f.size);
        list.AddLine(f(0.5f, 0.6f), f(0.5f, 0.74f), white, 0.03f * f.size);
        list.AddLine(f(0.26f, 0.5f), f(0.4f, 0.5f), white, 0.03f * f.size);
        list.AddLine(f(0.6f, 0.5f), f(0.74f, 0.5f), white, 0.03f * f.size);
    } else if (name == "StateAlert" || name == "StateCorrect") {
        // An account field's verdict: a red disc with a cross, or a green one with a tick.
        const Frame f = SquareIn(min, max);
        const bool alert = name == "StateAlert";
        FillCircle(list, f(0.5f, 0.5f), 0.48f * f.size, Col(Rgb(alert ? 0xD93025 : 0x1E9E4A), tint), 32);
        const ImU32 white = Col(Rgb(0xFFFFFF), tint);
        const float width = 0.11f * f.size;
        if (alert) {
            list.AddLine(f(0.32f, 0.32f), f(0.68f, 0.68f), white, width);
            list.AddLine(f(0.68f, 0.32f), f(0.32f, 0.68f), white, width);
        } else {
            // The tick's two strokes share the point (0.44, 0.69), its lowest corner.
            list.AddLine(f(0.27f, 0.52f), f(0.44f, 0.69f), white, width);
            list.AddLine(f(0.44f, 0.69f), f(0.74f, 0.33f), white, width);
        }
    } else if (name.substr(0, 12) == "GroupPicture" && name.size() == 13) {
        // The size test makes the name exactly the prefix and one character, so index 12 is valid:
        // "GroupPicture2" gives 2. A character that is no digit still gives a number, which
        // GroupPicture limits for its palette.
        GroupPicture(list, min, max, tint, name[12] - '0');
    } else if (name == "ArrowLeft" || name == "ArrowRight") {
        Arrow(list, SquareIn(min, max), tint, shade, name == "ArrowRight");
    } else if (name == "Spinner") {
        Spinner(list, SquareIn(min, max), tint, state.time);
    } else if (PaintEdgeArrow(list, name, min, max, tint, state.time)) {
        // The arrow to a bird out of view, painted by the call.
    } else {
        // A plain rounded area of the image's colour.
        FillRoundRect(list, min, max, Col(ImVec4(1, 1, 1, 1), tint, shade), std::min(height * 0.15f, 24.0f));
    }
}

// The first pass lays down wide dark strokes and the second narrower light ones over them, so the
// mark stands out against both bright and dark views. With size 20 the arms run from 5 to 20
// pixels off the centre, the ring has radius 12.4, and a dark edge of 1.25 pixels remains along
// each side of an arm.
void PaintCrosshair(ImDrawList& list, ImVec2 c, float size) {
    const ImU32 dark = IM_COL32(0, 0, 0, 150);
    const ImU32 light = IM_COL32(255, 255, 255, 235);
    const float gap = size * 0.25f;
    const float reach = size;
    for (int pass = 0; pass < 2; ++pass) {
        const ImU32 color = pass == 0 ? dark : light;
        const float width = pass == 0 ? 5.0f : 2.5f;
        list.AddLine(ImVec2(c.x - reach, c.y), ImVec2(c.x - gap, c.y), color, width);
        list.AddLine(ImVec2(c.x + gap, c.y), ImVec2(c.x + reach, c.y), color, width);
        list.AddLine(ImVec2(c.x, c.y - reach), ImVec2(c.x, c.y - gap), color, width);
        list.AddLine(ImVec2(c.x, c.y + gap), ImVec2(c.x, c.y + reach), color, width);
        StrokeCircle(list, c, size * 0.62f, color, 32, width * 0.7f);
    }
    // The dot has a fixed radius of 3 pixels whatever the size, and fits in the gap between the
    // arms once size exceeds 12.
    FillCircle(list, c, 3.0f, IM_COL32(255, 60, 40, 255), 10);
}

}  // namespace desktop

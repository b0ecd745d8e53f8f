// Round shapes of the UI as single quads.
#include "desktop/shape_painter.h"

#include <algorithm>
#include <cmath>

#include "desktop/imgui_gl3.h"

namespace desktop {
namespace {

bool DrawsFlat(const ImDrawList& list) {
    return list._TextureIdStack.Size > 0 && list._TextureIdStack.back() == FlatColorTexture();
}

// ImGui's reading of corner flags: none given means every corner.
ImDrawFlags Corners(ImDrawFlags flags) {
    return (flags & ImDrawFlags_RoundCornersMask_) == 0 ? ImDrawFlags_RoundCornersAll
                                                         : flags & ImDrawFlags_RoundCornersMask_;
}

// The rounding ImGui draws for a rectangle of this size: no more than its sides allow.
float Rounding(float rounding, ImVec2 size, ImDrawFlags corners) {
    const auto all = [corners](ImDrawFlags pair) { return (corners & pair) == pair; };
    const bool bothAcross = all(ImDrawFlags_RoundCornersTop) || all(ImDrawFlags_RoundCornersBottom);
    const bool bothDown = all(ImDrawFlags_RoundCornersLeft) || all(ImDrawFlags_RoundCornersRight);
    rounding = std::min(rounding, std::fabs(size.x) * (bothAcross ? 0.5f : 1.0f) - 1.0f);
    rounding = std::min(rounding, std::fabs(size.y) * (bothDown ? 0.5f : 1.0f) - 1.0f);
    return rounding < 0.5f || corners == ImDrawFlags_RoundCornersNone ? 0.0f : rounding;
}

// One quad reaching `reach` pixels past the shape's half size; each corner followed by the
// shape's size: half size, corner radius and line thickness (0: filled), and which corners
// are round.
void WriteShape(ImDrawList& list, ImVec2 center, ImVec2 half, float radius, float thickness, ImDrawFlags corners,
                ImU32 color, float reach) {
    const ImU32 round = IM_COL32((corners & ImDrawFlags_RoundCornersTopLeft) ? 255 : 0,
                                 (corners & ImDrawFlags_RoundCornersTopRight) ? 255 : 0,
                                 (corners & ImDrawFlags_RoundCornersBottomLeft) ? 255 : 0,
                                 (corners & ImDrawFlags_RoundCornersBottomRight) ? 255 : 0);
    list.PrimReserve(6, 8);
    const ImDrawIdx first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const int corner : {0, 2, 4, 0, 4, 6}) list.PrimWriteIdx(static_cast<ImDrawIdx>(first + corner));
    const float signs[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& s : signs) {
        const ImVec2 offset(s[0] * (half.x + reach), s[1] * (half.y + reach));
        list.PrimWriteVtx(ImVec2(center.x + offset.x, center.y + offset.y), ImVec2(offset.x + kShapeUvOffset, offset.y),
                          color);
        list.PrimWriteVtx(half, ImVec2(radius, thickness), round);
    }
}

bool Visible(ImU32 color) { return (color & IM_COL32_A_MASK) != 0; }

// Lines as thin as ImGui's fringe take its thin-line drawing; only thicker ones are shapes.
bool StrokesAsShape(const ImDrawList& list, float thickness) {
    return DrawsFlat(list) && (list.Flags & ImDrawListFlags_AntiAliasedLines) && thickness > 1.0f;
}

bool FillsAsShape(const ImDrawList& list) { return DrawsFlat(list) && (list.Flags & ImDrawListFlags_AntiAliasedFill); }

}  // namespace

void FillRoundRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float rounding, ImDrawFlags flags) {
    // A square area is two triangles for ImGui too.
    if (!Visible(color) || !FillsAsShape(list) || rounding < 0.5f ||
        (flags & ImDrawFlags_RoundCornersMask_) == ImDrawFlags_RoundCornersNone) {
        list.AddRectFilled(min, max, color, rounding, flags);
        return;
    }
    const ImDrawFlags corners = Corners(flags);
    const ImVec2 size(max.x - min.x, max.y - min.y);
    WriteShape(list, ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f),
               ImVec2(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f), Rounding(rounding, size, corners), 0.0f,
               corners, color, 1.0f);
}

void StrokeRoundRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float rounding, ImDrawFlags flags,
                     float thickness) {
    // ImGui strokes the rectangle half a pixel in.
    const ImVec2 a(min.x + 0.5f, min.y + 0.5f);
    const ImVec2 b(max.x - 0.5f, max.y - 0.5f);
    const ImDrawFlags corners = Corners(flags);
    const ImVec2 size(b.x - a.x, b.y - a.y);
    const float radius = Rounding(rounding, size, corners);
    // Square corners keep ImGui's mitred ones (four segments, few triangles).
    if (!Visible(color) || !StrokesAsShape(list, thickness) || radius <= 0.0f) {
        list.AddRect(min, max, color, rounding, flags, thickness);
        return;
    }
    WriteShape(list, ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f),
               ImVec2(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f), radius, thickness, corners, color,
               thickness * 0.5f + 1.0f);
}

void FillCircle(ImDrawList& list, ImVec2 center, float radius, ImU32 color, int segments) {
    if (!Visible(color) || radius <= 0.0f) return;
    if (!FillsAsShape(list)) {
        list.AddCircleFilled(center, radius, color, segments);
        return;
    }
    WriteShape(list, center, ImVec2(radius, radius), radius, 0.0f, ImDrawFlags_RoundCornersAll, color, 1.0f);
}

void StrokeCircle(ImDrawList& list, ImVec2 center, float radius, ImU32 color, int segments, float thickness) {
    if (!Visible(color) || radius <= 0.0f) return;
    // ImGui strokes the circle half a pixel in.
    const float r = radius - 0.5f;
    if (!StrokesAsShape(list, thickness) || r <= 0.0f) {
        list.AddCircle(center, radius, color, segments, thickness);
        return;
    }
    WriteShape(list, center, ImVec2(r, r), r, thickness, ImDrawFlags_RoundCornersAll, color, thickness * 0.5f + 1.0f);
}

}  // namespace desktop

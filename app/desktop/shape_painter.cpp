// Round shapes of the UI as single quads.
#include "desktop/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

struct Shape {
    ImVec2 center;
    ImVec2 half;
    float radius = 0.0f;
    float thickness = 0.0f;  // 0: filled
    ImDrawFlags corners = ImDrawFlags_RoundCornersAll;
    ImU32 color = 0;
};

constexpr float kPi = 3.14159265f;

// The shape of the box from min to max.
Shape BoxShape(ImVec2 min, ImVec2 max, float radius, float thickness, ImDrawFlags corners, ImU32 color) {
    return Shape{ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f),
                 ImVec2(std::fabs(max.x - min.x) * 0.5f, std::fabs(max.y - min.y) * 0.5f), radius, thickness, corners,
                 color};
}

// A quad of the shape, by its corners' offsets from the shape's centre; each corner followed
// by the shape's size: half size, corner radius and line thickness, and which corners are round.
void WritePiece(ImDrawList& list, const Shape& shape, const ImVec2 (&offsets)[4]) {
    const ImDrawFlags c = shape.corners;
    const ImU32 round = IM_COL32((c & ImDrawFlags_RoundCornersTopLeft) ? 255 : 0, (c & ImDrawFlags_RoundCornersTopRight) ? 255 : 0,
                                 (c & ImDrawFlags_RoundCornersBottomLeft) ? 255 : 0,
                                 (c & ImDrawFlags_RoundCornersBottomRight) ? 255 : 0);
    list.PrimReserve(6, 8);
    const ImDrawIdx first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const int corner : {0, 2, 4, 0, 4, 6}) list.PrimWriteIdx(static_cast<ImDrawIdx>(first + corner));
    for (const ImVec2& offset : offsets) {
        list.PrimWriteVtx(ImVec2(shape.center.x + offset.x, shape.center.y + offset.y),
                          ImVec2(offset.x + kShapeUvOffset, offset.y), shape.color);
        list.PrimWriteVtx(shape.half, ImVec2(shape.radius, shape.thickness), round);
    }
}

// The box [x0, x1] x [y0, y1] around the centre.
void WriteBox(ImDrawList& list, const Shape& shape, float x0, float y0, float x1, float y1) {
    const ImVec2 offsets[4] = {ImVec2(x0, y0), ImVec2(x1, y0), ImVec2(x1, y1), ImVec2(x0, y1)};
    WritePiece(list, shape, offsets);
}

// How far past its outline a shape's pixels reach: its edge's smoothing, and half its line.
float Reach(const Shape& shape) { return shape.thickness * 0.5f + 1.0f; }

void WriteWhole(ImDrawList& list, const Shape& shape) {
    const float rx = shape.half.x + Reach(shape);
    const float ry = shape.half.y + Reach(shape);
    WriteBox(list, shape, -rx, -ry, rx, ry);
}

// A line round a rounded box: a square at each corner and a strip along each side between them,
// so the pixels inside the line are not drawn at all.
void WriteRoundedLine(ImDrawList& list, const Shape& shape) {
    const float reach = Reach(shape);
    const float rx = shape.half.x + reach;
    const float ry = shape.half.y + reach;
    const float corner = shape.radius + 2.0f * reach;
    if (2.0f * corner >= std::min(rx, ry) * 2.0f) {
        WriteWhole(list, shape);
        return;
    }
    const float inX = rx - corner;
    const float inY = ry - corner;
    const float band = 2.0f * reach;
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            WriteBox(list, shape, std::min(sx * inX, sx * rx), std::min(sy * inY, sy * ry), std::max(sx * inX, sx * rx),
                     std::max(sy * inY, sy * ry));
        }
    }
    WriteBox(list, shape, -inX, -ry, inX, -ry + band);
    WriteBox(list, shape, -inX, ry - band, inX, ry);
    WriteBox(list, shape, -rx, -inY, -rx + band, inY);
    WriteBox(list, shape, rx - band, -inY, rx, inY);
}

// A ring as pieces of a band of polygons round the circle: the outer one holds the circle
// past the line, the inner one lies inside the line's inner edge.
void WriteRing(ImDrawList& list, const Shape& shape) {
    constexpr int kPieces = 8;
    const float reach = Reach(shape);
    const float inner = shape.radius - reach;
    if (inner < shape.radius * 0.5f) {
        WriteWhole(list, shape);
        return;
    }
    const float outer = (shape.radius + reach) / std::cos(kPi / kPieces);
    for (int i = 0; i < kPieces; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / kPieces;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kPieces;
        const ImVec2 offsets[4] = {ImVec2(std::cos(a0) * outer, std::sin(a0) * outer),
                                   ImVec2(std::cos(a1) * outer, std::sin(a1) * outer),
                                   ImVec2(std::cos(a1) * inner, std::sin(a1) * inner),
                                   ImVec2(std::cos(a0) * inner, std::sin(a0) * inner)};
        WritePiece(list, shape, offsets);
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
    WriteWhole(list, BoxShape(min, max, Rounding(rounding, size, corners), 0.0f, corners, color));
}

void FillRoundRectUnder(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float rounding, ImVec2 coverMin,
                        ImVec2 coverMax, float coverRounding) {
    if (!Visible(color) || !FillsAsShape(list) || rounding < 0.5f) {
        FillRoundRect(list, min, max, color, rounding);
        return;
    }
    const ImVec2 size(max.x - min.x, max.y - min.y);
    const Shape shape = BoxShape(min, max, Rounding(rounding, size, ImDrawFlags_RoundCornersAll), 0.0f,
                                 ImDrawFlags_RoundCornersAll, color);
    // The whole quad, in coordinates round the shape's centre.
    const float x0 = -(shape.half.x + Reach(shape));
    const float y0 = -(shape.half.y + Reach(shape));
    const float x1 = -x0;
    const float y1 = -y0;
    // Where only the cover shows: a cross of its straight sides' bands, a pixel in from its edge.
    const float r = std::max(coverRounding, 0.0f) + 1.0f;
    const ImVec2 c(shape.center);
    const float across[4] = {coverMin.x + 1.0f - c.x, coverMax.x - 1.0f - c.x, coverMin.y + r - c.y, coverMax.y - r - c.y};
    const float down[4] = {coverMin.x + r - c.x, coverMax.x - r - c.x, coverMin.y + 1.0f - c.y, coverMax.y - 1.0f - c.y};
    const auto hidden = [&](float x, float y) {
        return (x > across[0] && x < across[1] && y > across[2] && y < across[3]) ||
               (x > down[0] && x < down[1] && y > down[2] && y < down[3]);
    };
    // The quad cut along every side of the cross into cells, each wholly hidden or not; the
    // cells of a row that are not, side by side, make one piece. The pieces meet on shared edges.
    float xs[6] = {x0, across[0], down[0], down[1], across[1], x1};
    float ys[6] = {y0, down[2], across[2], across[3], down[3], y1};
    for (float& x : xs) x = std::clamp(x, x0, x1);
    for (float& y : ys) y = std::clamp(y, y0, y1);
    std::sort(std::begin(xs), std::end(xs));
    std::sort(std::begin(ys), std::end(ys));
    for (int row = 0; row < 5; ++row) {
        if (ys[row + 1] <= ys[row]) continue;
        const float my = (ys[row] + ys[row + 1]) * 0.5f;
        int from = -1;
        for (int column = 0; column <= 5; ++column) {
            if (column < 5 && xs[column + 1] <= xs[column]) continue;  // no width
            const bool shown = column < 5 && !hidden((xs[column] + xs[column + 1]) * 0.5f, my);
            if (shown && from < 0) from = column;
            if (!shown && from >= 0) {
                WriteBox(list, shape, xs[from], ys[row], xs[column], ys[row + 1]);
                from = -1;
            }
        }
    }
}

void ShadeDrawn(ImDrawList& list, float shade) {
    const auto scaled = [shade](ImU32 color, int shift) {
        const float channel = static_cast<float>((color >> shift) & 0xFF) * shade + 0.5f;
        return static_cast<ImU32>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    };
    ImDrawVert* vertices = list.VtxBuffer.Data;
    for (int i = 0; i < list.VtxBuffer.Size; ++i) {
        const ImU32 c = vertices[i].col;
        vertices[i].col = (c & IM_COL32_A_MASK) | scaled(c, IM_COL32_R_SHIFT) | scaled(c, IM_COL32_G_SHIFT) |
                          scaled(c, IM_COL32_B_SHIFT);
        // A shape's corner is followed by the vertex that holds the shape's size, not a colour.
        if (vertices[i].uv.x < kShapeUvOffset * 0.5f) ++i;
    }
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
    WriteRoundedLine(list, BoxShape(a, b, radius, thickness, corners, color));
}

void FillCircle(ImDrawList& list, ImVec2 center, float radius, ImU32 color, int segments) {
    if (!Visible(color) || radius <= 0.0f) return;
    if (!FillsAsShape(list)) {
        list.AddCircleFilled(center, radius, color, segments);
        return;
    }
    WriteWhole(list, Shape{center, ImVec2(radius, radius), radius, 0.0f, ImDrawFlags_RoundCornersAll, color});
}

void FillEllipse(ImDrawList& list, ImVec2 center, float rx, float ry, ImU32 color, int segments) {
    if (!Visible(color) || rx <= 0.0f || ry <= 0.0f) return;
    if (!FillsAsShape(list)) {
        constexpr int kMostSegments = 64;
        segments = std::clamp(segments, 3, kMostSegments);
        ImVec2 points[kMostSegments];
        for (int i = 0; i < segments; ++i) {
            const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(segments);
            points[i] = ImVec2(center.x + std::cos(a) * rx, center.y + std::sin(a) * ry);
        }
        list.AddConvexPolyFilled(points, segments, color);
        return;
    }
    WriteWhole(list, Shape{center, ImVec2(rx, ry), -1.0f, 0.0f, ImDrawFlags_RoundCornersAll, color});
}

void StrokeCircle(ImDrawList& list, ImVec2 center, float radius, ImU32 color, int segments, float thickness) {
    if (!Visible(color) || radius <= 0.0f) return;
    // ImGui strokes the circle half a pixel in.
    const float r = radius - 0.5f;
    if (!StrokesAsShape(list, thickness) || r <= 0.0f) {
        list.AddCircle(center, radius, color, segments, thickness);
        return;
    }
    WriteRing(list, Shape{center, ImVec2(r, r), r, thickness, ImDrawFlags_RoundCornersAll, color});
}

}  // namespace desktop

// Round shapes of the UI (discs, ellipses, rings, rounded areas and their borders) as one quad each,
// whose edge the flat program works out per pixel from the shape's size, instead of the dozens
// of edge and fringe triangles ImGui builds for them: a software renderer sets up every
// triangle, and the round parts of the HUD made most of its triangles. The edge is smoothed
// over the same pixel ImGui's fringe covers, so a shape looks as ImGui draws it.
//
// A shape quad is written only while the list draws with the flat texture and smooths its
// edges; otherwise the call is ImGui's own. The vertices of a quad: each corner is followed by
// a vertex the indices never name, holding the shape's size, which the flat program reads as
// the corner's neighbour (see ImGuiGl3).
#pragma once

#include <imgui.h>

namespace desktop {

// A corner's u coordinate is its offset from the shape's centre plus this; ImGui's own
// coordinates lie in 0..1, so the flat program tells shapes from plain colour by it.
constexpr float kShapeUvOffset = -16384.0f;

// As ImDrawList::AddRectFilled.
void FillRoundRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float rounding = 0.0f,
                   ImDrawFlags flags = 0);
// As FillRoundRect, for an area partly under an opaque rounded area [coverMin, coverMax] drawn
// next (a panel over its shadow): what lies more than a pixel in from that area's edge, where
// only the cover shows, is left out.
void FillRoundRectUnder(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float rounding, ImVec2 coverMin,
                        ImVec2 coverMax, float coverRounding);
// Darkens the colour of everything drawn into the list so far by `shade` (0 to 1), as a black
// layer of alpha 1 - shade drawn over it would.
void ShadeDrawn(ImDrawList& list, float shade);
// As ImDrawList::AddRect.
void StrokeRoundRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color, float rounding,
                     ImDrawFlags flags, float thickness);
// As ImDrawList::AddCircleFilled.
void FillCircle(ImDrawList& list, ImVec2 center, float radius, ImU32 color, int segments);
// A filled ellipse; without shapes, a polygon of `segments` corners.
void FillEllipse(ImDrawList& list, ImVec2 center, float rx, float ry, ImU32 color, int segments);
// As ImDrawList::AddCircle.
void StrokeCircle(ImDrawList& list, ImVec2 center, float radius, ImU32 color, int segments,
                  float thickness);

}  // namespace desktop

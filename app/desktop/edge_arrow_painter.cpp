// A bold arrow head, dark-edged and bright, so it reads over both sky and ground; it nudges
// outwards a little, twice a second, to catch the eye.
#include "desktop/edge_arrow_painter.h"

#include <charconv>
#include <cmath>

namespace desktop {

bool PaintEdgeArrow(ImDrawList& list, std::string_view name, ImVec2 min, ImVec2 max, ImVec4 tint, float time) {
    constexpr std::string_view kPrefix = "EdgeArrow";
    if (!name.starts_with(kPrefix)) return false;
    const std::string_view digits = name.substr(kPrefix.size());
    int degrees = 0;
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), degrees);
    if (failed != std::errc() || end != digits.data() + digits.size()) return false;

    const float angle = static_cast<float>(degrees) * 3.14159265f / 180.0f;
    const ImVec2 along(std::cos(angle), std::sin(angle));
    const ImVec2 across(-along.y, along.x);
    const float size = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    const float nudge = size * 0.12f * (0.5f + 0.5f * std::sin(time * 12.566f));
    const ImVec2 c((min.x + max.x) * 0.5f + along.x * nudge, (min.y + max.y) * 0.5f + along.y * nudge);
    auto at = [&](float forward, float side) {
        return ImVec2(c.x + along.x * forward * size + across.x * side * size,
                      c.y + along.y * forward * size + across.y * side * size);
    };
    const ImVec2 shape[] = {at(0.95f, 0.0f), at(-0.45f, 0.75f), at(-0.15f, 0.0f), at(-0.45f, -0.75f)};
    auto color = [&](float r, float g, float b, float a) {
        return ImGui::ColorConvertFloat4ToU32(ImVec4(r * tint.x, g * tint.y, b * tint.z, a * tint.w));
    };
    // A soft dark halo, then the fill in two halves, then a light rim.
    list.AddPolyline(shape, 4, color(0.05f, 0.05f, 0.08f, 0.55f), ImDrawFlags_Closed, size * 0.22f);
    list.AddTriangleFilled(shape[0], shape[1], shape[2], color(1.0f, 0.78f, 0.12f, 0.95f));
    list.AddTriangleFilled(shape[0], shape[2], shape[3], color(1.0f, 0.62f, 0.05f, 0.95f));
    list.AddPolyline(shape, 4, color(1.0f, 1.0f, 1.0f, 0.9f), ImDrawFlags_Closed, std::max(1.5f, size * 0.06f));
    return true;
}

}  // namespace desktop

// The two ranges of distant hills round the horizon, and the tree line on the nearer one, as
// coloured triangles on a sphere round the eye: their outlines stay sharp at any view, and
// their colours, which change only with height, are exact between the corners.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace desktop {

struct BackdropVertex {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};
};

// Columns round the horizon, each of kHillVerticesPerColumn vertices in compass order from
// -pi; the far range, then the near one over it, then the trees on the near one.
constexpr int kHillColumns = 720;
constexpr int kHillVerticesPerColumn = 18;
std::vector<BackdropVertex> BuildHills(float radius);

// The sky's colour at the horizon, which the far range fades into.
glm::vec3 HorizonSky();

}  // namespace desktop

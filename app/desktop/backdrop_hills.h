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

// Columns round the horizon in compass order from -pi: the two ranges, the far one and then
// the near one over it, in columns of kRangeColumnsPerStep tree line columns (their outlines
// are smooth: a column of a degree strays from them by a twentieth of a pixel), then the trees,
// in the tree line's own columns and only where they stand. Each start table holds the first
// vertex of every column and, last, the end of the part.
constexpr int kHillColumns = 720;
constexpr int kRangeColumnsPerStep = 2;
constexpr int kRangeColumns = kHillColumns / kRangeColumnsPerStep;
constexpr int kRangeVerticesPerColumn = 12;
struct HillMesh {
    std::vector<BackdropVertex> vertices;
    std::vector<int> rangeStart;  // kRangeColumns + 1
    std::vector<int> treeStart;   // kHillColumns + 1
};
HillMesh BuildHills(float radius);

// The sky's colour at the horizon, which the far range fades into.
glm::vec3 HorizonSky();

}  // namespace desktop

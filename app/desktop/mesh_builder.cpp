// Primitive shapes of the low-poly meshes.
#include "desktop/mesh_builder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace desktop {

// Turns simple shapes into a flat list of coloured triangles. Box, Ellipsoid, Cone and Rock only
// work out corner points; each face ends in Triangle, directly or through Quad, which is where the
// current transform is applied and three vertices are appended. Vertices are not shared between
// faces, so each face keeps its own normal and colour and looks flat. The transform is shared
// state: it affects the shapes added after it is set, not those already in the list.
void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& color) {
    a = glm::vec3(transform_ * glm::vec4(a, 1.0f));
    b = glm::vec3(transform_ * glm::vec4(b, 1.0f));
    c = glm::vec3(transform_ * glm::vec4(c, 1.0f));
    // The normal comes from the already transformed corners, so it stays right under rotation and
    // uneven scaling without a separate normal matrix. Corner order decides which way it points.
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // Corners on one line or in one point give a cross product near zero; the upward normal avoids
    // dividing by it.
    normal = length > 1e-9f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    vertices_.push_back({a, normal, color});
    vertices_.push_back({b, normal, color});
    vertices_.push_back({c, normal, color});
}

// Corners go round the edge in order. The split runs along a-c, so a quad whose corners are not in
// one plane gets two slightly different normals.
void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size, const glm::vec3& color) {
    const glm::vec3 h = size * 0.5f;
    const std::array<glm::vec3, 8> p{
        center + glm::vec3(-h.x, -h.y, -h.z), center + glm::vec3(h.x, -h.y, -h.z),
        center + glm::vec3(h.x, h.y, -h.z),   center + glm::vec3(-h.x, h.y, -h.z),
        center + glm::vec3(-h.x, -h.y, h.z),  center + glm::vec3(h.x, -h.y, h.z),
        center + glm::vec3(h.x, h.y, h.z),    center + glm::vec3(-h.x, h.y, h.z),
    };
    // Faces listed so their normals point outwards in this left-handed world.
    Quad(p[0], p[3], p[2], p[1], color);  // -z
    Quad(p[4], p[5], p[6], p[7], color);  // +z
    Quad(p[0], p[4], p[7], p[3], color);  // -x
    Quad(p[1], p[2], p[6], p[5], color);  // +x
    Quad(p[3], p[7], p[6], p[2], color);  // +y
    Quad(p[0], p[1], p[5], p[4], color);  // -y
}

void MeshBuilder::Ellipsoid(const glm::vec3& center, const glm::vec3& radii, const glm::vec3& color, int segments,
                            int rings) {
    auto point = [&](int ring, int segment) {
        // Ring 0 and ring `rings` are the poles, at +z and -z of the centre. With the default 5
        // rings, ring 1 lies 36 degrees from the +z pole.
        const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
        const glm::vec3 unit(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        return center + unit * radii;
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = point(r, s);
            const glm::vec3 b = point(r, s + 1);
            const glm::vec3 c = point(r + 1, s + 1);
            const glm::vec3 d = point(r + 1, s);
            // At a pole, one edge of the cell shrinks to a point. A single triangle is added
            // there, because half of a quad would have no area.
            if (r == 0) {
                Triangle(a, c, d, color);
            } else if (r == rings - 1) {
                Triangle(a, b, d, color);
            } else {
                Quad(a, b, c, d, color);
            }
        }
    }
}

void MeshBuilder::Cone(const glm::vec3& base, const glm::vec3& tip, float baseRadius, float tipRadius,
                       const glm::vec3& color, int segments) {
    const glm::vec3 axis = glm::normalize(tip - base);
    // The helper must not be nearly parallel to the axis, or the cross product below would be
    // close to zero. A steep axis therefore switches from y to x. `base` and `tip` must differ for
    // the axis to exist.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 v = glm::cross(axis, u);
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 d0 = u * std::cos(a0) + v * std::sin(a0);
        const glm::vec3 d1 = u * std::cos(a1) + v * std::sin(a1);
        const glm::vec3 b0 = base + d0 * baseRadius;
        const glm::vec3 b1 = base + d1 * baseRadius;
        // A pointed tip needs one triangle per side; a wider one needs a quad and a slice of the
        // end cap.
        if (tipRadius <= 0.0f) {
            Triangle(b0, b1, tip, color);
        } else {
            Quad(b0, b1, tip + d1 * tipRadius, tip + d0 * tipRadius, color);
            Triangle(tip, tip + d0 * tipRadius, tip + d1 * tipRadius, color);
        }
        Triangle(base, b1, b0, color);
    }
}

void MeshBuilder::Rock(const glm::vec3& center, float radius, const glm::vec3& color, unsigned seed) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::array<glm::vec3, 12> p{
        glm::vec3(-1, t, 0), glm::vec3(1, t, 0), glm::vec3(-1, -t, 0), glm::vec3(1, -t, 0),
        glm::vec3(0, -1, t), glm::vec3(0, 1, t), glm::vec3(0, -1, -t), glm::vec3(0, 1, -t),
        glm::vec3(t, 0, -1), glm::vec3(t, 0, 1), glm::vec3(-t, 0, -1), glm::vec3(-t, 0, 1),
    };
    unsigned state = seed * 2654435761u + 1u;
    // Corners are moved before the faces are built, so neighbouring faces still meet. The same
    // seed gives the same rock.
    for (glm::vec3& corner : p) {
        state = state * 1664525u + 1013904223u;
        // Sixteen bits of the state map to 0.75 up to 1.2, so radius 0.5 puts corners 0.375 to 0.6
        // from the centre.
        const float jitter = 0.75f + 0.45f * static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
        corner = center + glm::normalize(corner) * radius * jitter;
    }
    static constexpr int kFaces[20][3] = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4}, {11, 10, 2}, {10, 7, 6},
        {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8}, {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10},
        {8, 6, 7}, {9, 8, 1},
    };
    for (int f = 0; f < 20; ++f) {
        // Shades cycle through 0.85, 0.925 and 1.0 of the colour, which sets neighbouring facets
        // apart.
        const float shade = 0.85f + 0.15f * static_cast<float>(f % 3) / 2.0f;
        Triangle(p[static_cast<size_t>(kFaces[f][0])], p[static_cast<size_t>(kFaces[f][1])],
                 p[static_cast<size_t>(kFaces[f][2])], color * shade);
    }
}

}  // namespace desktop

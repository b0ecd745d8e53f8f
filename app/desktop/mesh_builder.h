// Low-poly meshes built in code: flat-shaded triangles with a colour per face, made from a few
// primitive shapes placed by a transform. Everything the world shows is made of these.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace desktop {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 color{1.0f};
};

class MeshBuilder {
public:
    // Shapes added from now on are placed by this transform (identity by default).
    void SetTransform(const glm::mat4& transform) { transform_ = transform; }
    void ResetTransform() { transform_ = glm::mat4(1.0f); }

    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& color);
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& color);
    // A box of the given full extents around a centre.
    void Box(const glm::vec3& center, const glm::vec3& size, const glm::vec3& color);
    // A low-poly ellipsoid: `rings` bands of `segments` faces.
    void Ellipsoid(const glm::vec3& center, const glm::vec3& radii, const glm::vec3& color, int segments = 8,
                   int rings = 5);
    // A cone or truncated cone along +z from `base` to `tip`.
    void Cone(const glm::vec3& base, const glm::vec3& tip, float baseRadius, float tipRadius, const glm::vec3& color,
              int segments = 6);
    // An irregular rock: an icosahedron with its corners pushed in and out by a seed.
    void Rock(const glm::vec3& center, float radius, const glm::vec3& color, unsigned seed);

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    std::vector<MeshVertex>& mutableVertices() { return vertices_; }
    void Clear() { vertices_.clear(); }

private:
    std::vector<MeshVertex> vertices_;
    glm::mat4 transform_{1.0f};
};

}  // namespace desktop

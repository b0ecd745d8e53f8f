// The world's triangles of one frame in a single stream: every model part placed, tinted and
// lit where it stands, so that the whole world is drawn with a draw call per blending state
// instead of one per part. The buffer is reused from frame to frame.
#pragma once

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <vector>

#include "desktop/mesh_builder.h"

namespace desktop {

struct BatchVertex {
    glm::vec3 position{0.0f};  // world space
    glm::vec3 normal{0.0f};    // world space, not normalised (the fragment shader does it)
    glm::vec4 color{1.0f};     // the model's colour times the tint, and the tint's alpha
    float emissive = 0.0f;
};

class WorldBatch {
public:
    WorldBatch() = default;
    ~WorldBatch();
    WorldBatch(const WorldBatch&) = delete;
    WorldBatch& operator=(const WorldBatch&) = delete;

    void Init();
    void Clear() { vertices_.clear(); }
    // Vertices [first, first + count) of the model library placed by `world`.
    void Add(const std::vector<MeshVertex>& source, GLint first, GLsizei count, const glm::mat4& world,
             const glm::vec4& tint, float emissive);
    // Where the next vertex goes: ranges are taken between two marks.
    GLint mark() const { return static_cast<GLint>(vertices_.size()); }
    // Sends this frame's vertices to the GPU and binds them for drawing.
    void Upload();
    void Draw(GLint begin, GLint end) const;
    // Draw calls in the last frame, for the benchmark.
    size_t drawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }

private:
    std::vector<BatchVertex> vertices_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t capacity_ = 0;  // vertices the GPU buffer holds
    mutable size_t drawCalls_ = 0;
};

}  // namespace desktop

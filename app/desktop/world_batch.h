// The world's triangles of one frame in a single stream: every model part placed, tinted and
// lit where it stands, so that the world is drawn with a draw call per run of one drawing state
// instead of one per part. The runs keep the order the parts were given in, and with it what
// covers what. The buffer is reused from frame to frame.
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
    glm::vec4 color{1.0f};     // the model's colour times the tint (or the tint alone), and the tint's alpha
    float emissive = 0.0f;
    float outline = 0.0f;      // 1 for a rim's part: its copies take the frame's outline shifts
    float fill = 0.0f;         // light from the sky all round
};

class WorldBatch {
public:
    // Opaque: written to the depth buffer, no blending. Blended: blended over what is there,
    // depth tested but not written.
    enum class State { Opaque, Blended };

    WorldBatch() = default;
    ~WorldBatch();
    WorldBatch(const WorldBatch&) = delete;
    WorldBatch& operator=(const WorldBatch&) = delete;

    void Init();
    void Clear();
    // What follows is drawn in this state; in the foreground, in front of all the world before
    // it whatever their depths; `copies` times over, each copy shifted by its outline shift (a
    // rim's copies).
    void Use(State state, bool foreground = false, int copies = 1);
    // Vertices [first, first + count) of the model library placed by `world`. A flat part takes
    // the tint's colour alone.
    void Add(const std::vector<MeshVertex>& source, GLint first, GLsizei count, const glm::mat4& world,
             const glm::vec4& tint, float emissive, bool flat = false, float fill = 0.0f);
    // Sends this frame's vertices to the GPU and draws the runs in order, each in its state;
    // leaves blending off and depth writes on.
    void Draw();
    // Draw calls in the last frame, for the benchmark.
    size_t drawCalls() const { return drawCalls_; }

private:
    struct Run {
        State state = State::Opaque;
        bool foreground = false;
        int copies = 1;
        GLint begin = 0;
        GLint end = 0;
    };

    std::vector<BatchVertex> vertices_;
    std::vector<Run> runs_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t capacity_ = 0;  // vertices the GPU buffer holds
    size_t drawCalls_ = 0;
};

}  // namespace desktop

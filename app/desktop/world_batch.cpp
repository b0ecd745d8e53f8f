// The world's vertex stream.
#include "desktop/world_batch.h"

#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cstddef>

namespace desktop {

// Gathers a frame's placed triangles in one CPU-side stream, cut into runs that share a drawing
// state, and draws them in the order given. Init sets up the GL objects once. Each frame then goes
// Clear, Use to choose a state, Add for the parts, and Draw to upload and issue the runs. The
// shader program, its uniforms and the depth test are the caller's to set before Draw. The GL
// context must be current in Init, in Draw and on destruction.
WorldBatch::~WorldBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void WorldBatch::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (GLuint i = 0; i < 6; ++i) glEnableVertexAttribArray(i);
    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    // Each pointer call records the buffer bound at that moment in the vertex array, so both are
    // bound first. The locations match the vertex shader's inputs.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, normal)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, emissive)));
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, outline)));
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, fill)));
    glBindVertexArray(0);
}

void WorldBatch::Clear() {
    vertices_.clear();
    runs_.clear();
}

void WorldBatch::Use(State state, bool foreground, int copies) {
    const GLint here = static_cast<GLint>(vertices_.size());
    // A run that received no vertices is dropped, so equal states around it can join: opaque,
    // empty blended, opaque becomes one opaque run.
    if (!runs_.empty() && runs_.back().end == runs_.back().begin) runs_.pop_back();
    // Runs with several copies never join: an instanced draw finishes one copy of all its vertices
    // before the next, which would mix the copies of separate rims.
    if (!runs_.empty() && runs_.back().state == state && runs_.back().foreground == foreground && runs_.back().copies == copies &&
        copies == 1) {
        return;
    }
    runs_.push_back(Run{state, foreground, copies, here, here});
}

void WorldBatch::Add(const std::vector<MeshVertex>& source, GLint first, GLsizei count, const glm::mat4& world,
                     const glm::vec4& tint, float emissive, bool flat, float fill) {
    if (runs_.empty()) Use(State::Opaque);
    const glm::mat3 turn(world);
    const glm::vec3 shade(tint);
    const size_t begin = static_cast<size_t>(first);
    // A range reaching past the source is cut short: first 90, count 20 in 100 vertices adds 10.
    const size_t end = std::min(source.size(), begin + static_cast<size_t>(count));
    for (size_t i = begin; i < end; ++i) {
        const MeshVertex& v = source[i];
        BatchVertex out;
        out.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
        out.normal = turn * v.normal;
        out.color = glm::vec4(flat ? shade : v.color * shade, tint.a);
        out.emissive = emissive;
        // Taken from the current run, so Use must come before the Add it applies to.
        out.outline = runs_.back().copies > 1 ? 1.0f : 0.0f;
        out.fill = fill;
        vertices_.push_back(out);
    }
    runs_.back().end = static_cast<GLint>(vertices_.size());
}

void WorldBatch::Draw() {
    drawCalls_ = 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // With room for 1000, 1200 vertices grow the store to 2000, and 2500 grow it to 2500.
    if (vertices_.size() > capacity_) {
        // Grown rarely, then reused: a new store every frame costs a software driver its clearing.
        capacity_ = std::max(vertices_.size(), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(BatchVertex)), nullptr, GL_STREAM_DRAW);
    }
    if (!vertices_.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)),
                        vertices_.data());
    }
    // The foreground takes the front half of the depth range and the world the back half, so
    // the foreground covers the world as it would over a fresh depth buffer, without clearing
    // one: for a software renderer a clear is a pass over every tile.
    bool foreground = false;
    glDepthRange(0.5, 1.0);
    for (const Run& run : runs_) {
        if (run.end <= run.begin) continue;
        if (run.foreground != foreground) {
            foreground = run.foreground;
            if (foreground) {
                glDepthRange(0.0, 0.5);
            } else {
                glDepthRange(0.5, 1.0);
            }
        }
        if (run.state == State::Opaque) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Blended parts leave depth alone, so they don't hide what is drawn after them.
            glDepthMask(GL_FALSE);
        }
        if (run.copies > 1) {
            glDrawArraysInstanced(GL_TRIANGLES, run.begin, run.end - run.begin, run.copies);
        } else {
            glDrawArrays(GL_TRIANGLES, run.begin, run.end - run.begin);
        }
        ++drawCalls_;
    }
    glDisable(GL_BLEND);
    // Depth clears obey this mask too, so it must not stay off after a blended run.
    glDepthMask(GL_TRUE);
    glDepthRange(0.0, 1.0);
    glBindVertexArray(0);
}

}  // namespace desktop

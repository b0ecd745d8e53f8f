// Draws Dear ImGui's draw lists with OpenGL 3.3 core: the font atlas as a texture, one
// scissored draw per command. Commands of the flat texture (FlatColorTexture) are plain
// shapes in their vertex colours and read no texture: on a software renderer a texture read
// per pixel costs several times a flat colour.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "desktop/gl_program.h"

struct ImDrawData;

namespace desktop {

// The texture a draw list pushes for shapes that take only their vertices' colour (no glyph,
// no picture, no line drawn from the atlas).
inline void* FlatColorTexture() { return reinterpret_cast<void*>(~static_cast<uintptr_t>(0)); }

class ImGuiGl3 {
public:
    ImGuiGl3() = default;
    ~ImGuiGl3();
    ImGuiGl3(const ImGuiGl3&) = delete;
    ImGuiGl3& operator=(const ImGuiGl3&) = delete;

    // Needs the ImGui context with its fonts added; builds and uploads the atlas.
    bool Init(std::string* error);
    void Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);
    // Draws a shape and a line of text, for the renderer to prepare both programs before the
    // first frame; the caller clears it.
    void WarmUp(int framebufferWidth, int framebufferHeight);

private:
    GlProgram program_;
    GlProgram flat_;
    GLuint fontTexture_ = 0;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLint projection_ = -1;
    GLint flatProjection_ = -1;
    GLint sampler_ = -1;
};

}  // namespace desktop

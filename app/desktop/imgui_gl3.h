// Draws Dear ImGui's draw lists with OpenGL 3.3 core: the font atlas as a texture, one
// scissored draw per command.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "desktop/gl_program.h"

struct ImDrawData;

namespace desktop {

class ImGuiGl3 {
public:
    ImGuiGl3() = default;
    ~ImGuiGl3();
    ImGuiGl3(const ImGuiGl3&) = delete;
    ImGuiGl3& operator=(const ImGuiGl3&) = delete;

    // Needs the ImGui context with its fonts added; builds and uploads the atlas.
    bool Init(std::string* error);
    void Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

private:
    GlProgram program_;
    GLuint fontTexture_ = 0;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLint projection_ = -1;
    GLint sampler_ = -1;
};

}  // namespace desktop

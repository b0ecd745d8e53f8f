// ImGui draw lists through OpenGL 3.3 core.
#include "desktop/imgui_gl3.h"

#include <imgui.h>

#include <cstddef>
#include <string>

#include "desktop/shape_painter.h"

namespace desktop {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// The atlas is uploaded as RGBA with white texels and the glyph's coverage in alpha, so the
// product is the text in its vertex colour with smooth edges.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

// The flat program also takes the next vertex's position, coordinates and colour: for a
// corner of a shape quad (see shape_painter.h) that vertex holds the shape's size.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec2 aShape;
layout(location = 5) in vec4 aCorners;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vHalf;
flat out vec2 vShape;
flat out vec4 vCorners;
void main() {
    vUv = aUv;
    vColor = aColor;
    vHalf = aHalf;
    vShape = aShape;
    vCorners = aCorners;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// Plain colour, or a shape's coverage from its distance to the edge (the rounded box's or the
// ellipse's distance, a line of the given thickness along it when that is not 0), ramped over
// one pixel as ImGui's fringe is.
const char* kFlatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec2 vHalf;
flat in vec2 vShape;
flat in vec4 vCorners;
out vec4 outColor;
void main() {
    if (vUv.x > SHAPE_BELOW) {
        outColor = vColor;
        return;
    }
    vec2 p = vec2(vUv.x - SHAPE_OFFSET, vUv.y);
    vec2 side = step(0.0, p);
    float r = vShape.x * mix(mix(vCorners.x, vCorners.y, side.x), mix(vCorners.z, vCorners.w, side.x), side.y);
    vec2 q = abs(p) - vHalf + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    // A negative radius marks an ellipse: its equation over the length of its gradient.
    vec2 u = p / vHalf;
    float l = length(u);
    if (vShape.x < 0.0) d = (l - 1.0) / max(length(u / vHalf) / max(l, 1e-6), 1e-6);
    if (vShape.y > 0.0) d = abs(d) - vShape.y * 0.5;
    outColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

// Fills the shader's placeholders from the constant in shape_painter.h, so both sides agree on how
// a shape's coordinates are marked. The text is replaced before compiling, which leaves no uniform
// to set.
std::string WithShapeOffset(const char* source) {
    std::string text = source;
    auto put = [&text](const std::string& name, float value) {
        const std::string number = std::to_string(value);
        // The search resumes after the number just written, so replaced text is not scanned again.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + number.size())) {
            text.replace(at, name.size(), number);
        }
    };
    put("SHAPE_OFFSET", kShapeUvOffset);
    // Half the offset divides the two cases: a u coordinate above it means plain colour, one at or
    // below it belongs to a shape and is measured from the full offset.
    put("SHAPE_BELOW", kShapeUvOffset * 0.5f);
    return text;
}

}  // namespace

// Needs the GL context still current. The zero checks cover an Init that failed or never ran; the
// two programs free themselves.
ImGuiGl3::~ImGuiGl3() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Both programs are built before any texture or buffer is made, so a shader failure returns with
// those names still 0.
bool ImGuiGl3::Init(std::string* error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    projection_ = program_.Uniform("uProjection");
    sampler_ = program_.Uniform("uTexture");
    // The temporary string lives until the end of this full expression, so the pointer from
    // c_str() stays valid throughout Build.
    if (!flat_.Build(kFlatVertex, WithShapeOffset(kFlatFragment).c_str(), error)) return false;
    flatProjection_ = flat_.Uniform("uProjection");

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "featherfall_gl3";
    // Lets ImGui put more than 65536 vertices in one list with 16-bit indices, by giving commands
    // a vertex offset. Render must then pass VtxOffset to each draw, as it does.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The pixels belong to the atlas, so they are not freed here. Fonts have to be added before
    // this call, because it builds the atlas if needed.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A row length of 0 means rows follow each other at the image's width; a value left by another
    // upload would skew the atlas.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The GL name travels as a pointer-sized id that ImGui copies into its text commands; Render
    // casts it back to bind the texture.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the vertex array, so the array must be bound first.
    // The array buffer is instead captured by each glVertexAttribPointer call below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised: the four colour bytes reach the shader as 0 to 1, so 255 becomes 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    // The next vertex, for the flat program's shapes; the buffer holds one vertex more than
    // the list so the last one has a neighbour too.
    for (GLuint i = 3; i <= 5; ++i) glEnableVertexAttribArray(i);
    // Same stride, but starting one vertex later: with ImGui's usual 20-byte vertex, vertex 0
    // reads its own position at byte 0 and its neighbour's at byte 20. The shader passes these on
    // flat, so a triangle takes them from its last vertex, GL's default.
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(sizeof(ImDrawVert) + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(sizeof(ImDrawVert) + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(sizeof(ImDrawVert) + offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

void ImGuiGl3::WarmUp(int framebufferWidth, int framebufferHeight) {
    ImGuiIO& io = ImGui::GetIO();
    // Without a font there is no text to draw, so neither program is warmed up.
    if (io.Fonts->Fonts.empty()) return;
    ImDrawList list(ImGui::GetDrawListSharedData());
    // A new list has no draw command; this adds the first one, which the pushes and shapes below
    // write into.
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0.0f, 0.0f), ImVec2(static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight)));
    // A change of texture starts a new command. Render begins with the textured program, so this
    // one makes it switch to the flat program and the text makes it switch back.
    list.PushTextureID(FlatColorTexture());
    list.AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(8.0f, 8.0f), IM_COL32(255, 255, 255, 128));
    list.PopTextureID();
    ImFont* font = io.Fonts->Fonts[0];
    list.PushTextureID(io.Fonts->TexID);
    list.AddText(font, font->FontSize, ImVec2(0.0f, 0.0f), IM_COL32_WHITE, "Aa");
    list.PopTextureID();
    // The draw data only points to this array and the list; both live on the stack and outlast the
    // Render call below.
    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0.0f, 0.0f);
    data.DisplaySize = ImVec2(static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight));
    // Display size equals framebuffer size, so a scale of 1 makes clip rectangles plain pixels.
    data.FramebufferScale = ImVec2(1.0f, 1.0f);
    Render(data, framebufferWidth, framebufferHeight);
}

void ImGuiGl3::Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour is blended by source alpha, but alpha itself adds up by coverage: 0.5 over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where using source alpha for both would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Order alone decides what is on top: later commands cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);

    const float l = data.DisplayPos.x;
    const float r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y;
    const float b = data.DisplayPos.y + data.DisplaySize.y;
    // Each row here is a column of the matrix, as GL expects without transposing. It maps left to
    // -1, right to 1, top to 1 and bottom to -1: with a display 800 wide from 0, x = 200 gives 200
    // * 2 / 800 - 1 = -0.5.
    const float ortho[4][4] = {
        {2.0f / (r - l), 0.0f, 0.0f, 0.0f},
        {0.0f, 2.0f / (t - b), 0.0f, 0.0f},
        {0.0f, 0.0f, -1.0f, 0.0f},
        {(r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f},
    };
    // A uniform is set on the program in use, so each program is selected in turn. The textured
    // one comes last, which is what flatInUse = false records.
    flat_.Use();
    glUniformMatrix4fv(flatProjection_, 1, GL_FALSE, &ortho[0][0]);
    program_.Use();
    glUniform1i(sampler_, 0);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &ortho[0][0]);
    bool flatInUse = false;
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);

    const ImVec2 clipOff = data.DisplayPos;
    const ImVec2 clipScale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert);
        // Room for one vertex beyond the list, so the last vertex's neighbour attributes stay
        // inside the buffer. Passing null asks for fresh storage, so draws still reading the
        // previous list's data need not be waited for.
        glBufferData(GL_ARRAY_BUFFER, vertexBytes + static_cast<GLsizeiptr>(sizeof(ImDrawVert)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, list->VtxBuffer.Data);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int i = 0; i < list->CmdBuffer.Size; ++i) {
            const ImDrawCmd& cmd = list->CmdBuffer[i];
            // Callback commands carry no triangles for this renderer and are skipped without being
            // called.
            if (cmd.UserCallback) continue;
            const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x;
            const float y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
            const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x;
            const float y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
            // An empty or inverted rectangle shows nothing, and a negative size would be a GL
            // error.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts scissor rows from the bottom, ImGui from the top: in a framebuffer 600
            // high, a clip from y 100 to 250 starts at 600 - 250 = 350 and is 150 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(framebufferHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            const bool flat = cmd.GetTexID() == FlatColorTexture();
            // Programs change only where neighbouring commands differ, so a run of plain shapes
            // costs one switch. The flag carries over from list to list.
            if (flat != flatInUse) {
                (flat ? flat_ : program_).Use();
                flatInUse = flat;
            }
            // The flat id is a marker and not a GL texture name, so it must not be bound.
            if (!flat) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices while GL wants bytes. VtxOffset is added to every index, so
            // index 10 with offset 70000 reads vertex 70010; the neighbour attributes shift with
            // it.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    // Left on, the scissor would also limit later clears and draws to the last command's
    // rectangle. Blending stays enabled and the depth test disabled for whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace desktop

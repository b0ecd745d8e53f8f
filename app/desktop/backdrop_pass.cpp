// The backdrop: the camera picture as one full-screen triangle, or the drawn surroundings as a
// grid over the view coloured from a panorama, with the hills in front of it.
#include "desktop/backdrop_pass.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/core/texture.h"

namespace desktop {
namespace {

// A texture filtered between its texels and clamped at its edges, bound.
GLuint NewSmoothTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter reads mipmaps. Only level 0 is ever uploaded to these
    // textures, so without this line they would count as incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Under the default repeat mode, filtering at a border would blend in texels from the opposite
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

constexpr float kPi = 3.14159265f;

// The corners come from gl_VertexID alone: (-1,-1), (3,-1) and (-1,3), a triangle that reaches
// past the view and is clipped to it, so vNdc runs from -1 to 1 over the visible part. No vertex
// buffer is read, but the core profile still wants a vertex array bound, which is what the
// attribute-less vao_ is for.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Sky, sun and clouds, and a field below the horizon seen from eye height, by the direction
// each texel of the panorama looks in; drawn once at start.
const char* kSceneryFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 outColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float fbm(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 4; ++i) { v += a * noise(p); p *= 2.03; a *= 0.5; }
    return v;
}

void main() {
    // A texel of the panorama: compass direction across, height above the horizon up.
    float azimuth = vNdc.x * 3.14159265;
    float elevation = vNdc.y * 1.57079633;
    vec3 dir = vec3(cos(elevation) * sin(azimuth), sin(elevation), cos(elevation) * cos(azimuth));
    float el = dir.y;

    vec3 horizonSky = vec3(0.78, 0.87, 0.95);
    vec3 zenithSky = vec3(0.27, 0.51, 0.85);
    vec3 sunDir = normalize(vec3(0.45, 0.55, 0.7));
    vec3 color;
    if (el >= 0.0) {
        color = mix(horizonSky, zenithSky, pow(clamp(el, 0.0, 1.0), 0.6));
        float sun = max(dot(dir, sunDir), 0.0);
        color += vec3(1.0, 0.9, 0.7) * (pow(sun, 600.0) * 4.0 + pow(sun, 12.0) * 0.25);
        // Clouds on a flat layer overhead.
        vec2 cloudUv = dir.xz / max(el + 0.08, 0.08) * 1.4;
        float cloud = smoothstep(0.5, 0.8, fbm(cloudUv));
        color = mix(color, vec3(0.97, 0.97, 1.0), cloud * smoothstep(0.0, 0.15, el) * 0.85);
    } else {
        // The field seen from eye height: textured patches that move with the view.
        vec2 ground = dir.xz * (1.6 / max(-el, 0.002));
        float patch = fbm(ground * 0.08);
        float grass = fbm(ground * 0.9);
        vec3 field = mix(vec3(0.30, 0.45, 0.18), vec3(0.45, 0.52, 0.24), patch);
        field *= 0.85 + 0.3 * grass;
        float rows = smoothstep(0.92, 1.0, abs(sin(ground.x * 0.35 + patch * 3.0)));
        field = mix(field, vec3(0.52, 0.44, 0.30), rows * 0.35);
        float haze = exp(-(-el) * 9.0);
        color = mix(field, horizonSky * 0.92, haze);
    }
    outColor = vec4(color, 1.0);
}
)";

// The view in pieces, each corner given across the view from -1 to 1, and where it falls on
// the grid's texture: the grid's corners sit on its texels' centres.
const char* kGridVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform vec2 uCells;
out vec2 vUv;
void main() {
    vUv = ((aNdc * 0.5 + 0.5) * uCells + 0.5) / (uCells + 1.0);
    gl_Position = vec4(aNdc, 0.0, 1.0);
}
)";

// The grid's corner colours as a texture as small as the grid, spread over the view by
// filtering: two triangles to set up instead of two per grid cell. Nothing but the texture is
// worked out per pixel, the software renderer's cheapest way to draw a filtered texture.
const char* kGridFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uGrid;
out vec4 outColor;
void main() { outColor = vec4(texture(uGrid, vUv).rgb, 1.0); }
)";

// The same, darkened by a dimming layer folded into it.
const char* kShadedGridFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uGrid;
uniform float uShade;
out vec4 outColor;
void main() { outColor = vec4(texture(uGrid, vUv).rgb * uShade, 1.0); }
)";

// The hills: colours given at their corners, nothing read per pixel.
const char* kHillsVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A uniform that was not set reads as 0, which would make the hills black, so DrawScenery sets
// uShade on each draw, also when it is 1.
const char* kColorFragment = R"(#version 330 core
in vec3 vColor;
uniform float uShade;
out vec4 outColor;
void main() { outColor = vec4(vColor * uShade, 1.0); }
)";

// uScale is at most 1 on each axis and narrows the part of the picture that is read, about its
// centre: 0.5 across reads u from 0.25 to 0.75. The flip of v puts the first uploaded row at the
// top of the view.
const char* kPictureFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uPicture;
uniform vec2 uScale;
out vec4 outColor;
void main() {
    vec2 uv = (vNdc * uScale) * 0.5 + 0.5;
    outColor = vec4(texture(uPicture, vec2(uv.x, 1.0 - uv.y)).rgb, 1.0);
}
)";

// An angle brought into -pi .. pi.
float Wrapped(float angle) {
    while (angle > kPi) angle -= 2.0f * kPi;
    while (angle < -kPi) angle += 2.0f * kPi;
    // ColorGrid passes the difference of two atan2 results, so at most one turn is added or taken
    // off: 3.0 - (-3.0) = 6.0 becomes about -0.28.
    return angle;
}

}  // namespace

// The GL context must still be current here. Names that are still 0 were not created, so an object
// whose Init never ran or stopped early can be destroyed too. Init makes both grid textures
// together, so the first one stands for the pair.
BackdropPass::~BackdropPass() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (hillsVbo_) glDeleteBuffers(1, &hillsVbo_);
    if (hillsVao_) glDeleteVertexArrays(1, &hillsVao_);
    if (gridTextures_[0]) glDeleteTextures(2, gridTextures_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (piecesVbo_) glDeleteBuffers(1, &piecesVbo_);
    if (piecesVao_) glDeleteVertexArrays(1, &piecesVao_);
}

// Needs a current GL context and must succeed before anything is drawn. On failure the reason is
// in *error, and the GL objects already stored in members stay there until the destructor deletes
// them.
bool BackdropPass::Init(std::string* error) {
    GlProgram bake;
    if (!bake.Build(kFullScreenVertex, kSceneryFragment, error)) return false;
    if (!grid_.Build(kGridVertex, kGridFragment, error)) return false;
    if (!shadedGrid_.Build(kGridVertex, kShadedGridFragment, error)) return false;
    glGenVertexArrays(1, &piecesVao_);
    glGenBuffers(1, &piecesVbo_);
    glBindVertexArray(piecesVao_);
    glBindBuffer(GL_ARRAY_BUFFER, piecesVbo_);
    // Room for the largest case, four rectangles of six corners with two floats each, 192 bytes.
    // DrawScenery rewrites the contents with glBufferSubData, which cannot grow the buffer, so
    // this size and its corners array must change together.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(4 * 6 * 2 * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    if (!hills_.Build(kHillsVertex, kColorFragment, error)) return false;
    if (!picture_.Build(kFullScreenVertex, kPictureFragment, error)) return false;
    glGenVertexArrays(1, &vao_);

    // The sky and the field do not change: drawn once into a panorama and kept in memory.
    GLuint panorama = 0;
    glGenTextures(1, &panorama);
    glBindTexture(GL_TEXTURE_2D, panorama);
    // Storage only, filled by the draw below. The texture is rendered to and read back but not
    // sampled, so it needs no filter settings.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPanoramaWidth, kPanoramaHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, panorama, 0);
    // The result is kept rather than acted on at once, so that the framebuffer and the texture are
    // deleted on both paths before a failure is returned.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<unsigned char> pixels;
    if (complete) {
        // The viewport is left at the panorama's size afterwards. DrawScenery and WarmUp take
        // their size from the current viewport, so the caller has to set its own before them.
        glViewport(0, 0, kPanoramaWidth, kPanoramaHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        bake.Use();
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        pixels.resize(static_cast<size_t>(kPanoramaWidth) * kPanoramaHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Rows arrive from the bottom up, so row 0 looks straight down and the last row straight
        // up, the order Surroundings relies on.
        glReadPixels(0, 0, kPanoramaWidth, kPanoramaHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &panorama);
    if (!complete) {
        *error = "the graphics driver cannot draw into a texture";
        return false;
    }
    panorama_.resize(static_cast<size_t>(kPanoramaWidth) * kPanoramaHeight);
    for (size_t i = 0; i < panorama_.size(); ++i) {
        // Four bytes per texel are read and the alpha is dropped; the colours become floats from 0
        // to 1.
        panorama_[i] = glm::vec3(pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]) / 255.0f;
    }

    // These have no storage yet. ColorGrid allocates it on its first call, when the size of the
    // view is known.
    for (GLuint& texture : gridTextures_) texture = NewSmoothTexture();

    HillMesh mesh = BuildHills(kHillsRadius);
    const std::vector<BackdropVertex>& hills = mesh.vertices;
    // Moving the two tables out leaves mesh.vertices alone, so the hills reference stays valid
    // until glBufferData has copied the vertices.
    hillRangeStart_ = std::move(mesh.rangeStart);
    hillTreeStart_ = std::move(mesh.treeStart);
    glGenVertexArrays(1, &hillsVao_);
    glGenBuffers(1, &hillsVbo_);
    glBindVertexArray(hillsVao_);
    glBindBuffer(GL_ARRAY_BUFFER, hillsVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(hills.size() * sizeof(BackdropVertex)), hills.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The vertex array records these layouts together with the buffer bound now, so DrawScenery
    // only has to bind hillsVao_ to draw the hills.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex),
                          reinterpret_cast<void*>(offsetof(BackdropVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex), reinterpret_cast<void*>(offsetof(BackdropVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Expects a unit direction. It inverts the mapping used when the panorama was drawn, then blends
// the four nearest texels. Azimuth 0 gives x = 511.5, halfway between columns 511 and 512.
glm::vec3 BackdropPass::Surroundings(const glm::vec3& direction) const {
    const float azimuth = std::atan2(direction.x, direction.z);
    // Rounding can leave a normalized y just beyond 1, for which asin would return NaN.
    const float elevation = std::asin(std::clamp(direction.y, -1.0f, 1.0f));
    // Texel centres sit half a texel in.
    const float x = (azimuth / kPi + 1.0f) * 0.5f * kPanoramaWidth - 0.5f;
    // Unlike x, height does not wrap: straight down would give -0.5 and straight up 511.5, so both
    // are held to the first and last rows.
    const float y = std::clamp((elevation / (kPi * 0.5f) + 1.0f) * 0.5f * kPanoramaHeight - 0.5f, 0.0f,
                               static_cast<float>(kPanoramaHeight - 1));
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float tx = x - fx;
    const float ty = y - fy;
    // The remainder of a negative number is negative in C++, hence the added width. At azimuth
    // -pi, x is -0.5, so column -1 becomes 1023 and is blended with column 0, which hides the
    // seam.
    auto column = [](int c) { return ((c % kPanoramaWidth) + kPanoramaWidth) % kPanoramaWidth; };
    const int x0 = column(static_cast<int>(fx));
    const int x1 = column(static_cast<int>(fx) + 1);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, kPanoramaHeight - 1);
    auto at = [this](int px, int py) { return panorama_[static_cast<size_t>(py) * kPanoramaWidth + static_cast<size_t>(px)]; };
    return glm::mix(glm::mix(at(x0, y0), at(x1, y0), tx), glm::mix(at(x0, y1), at(x1, y1), tx), ty);
}

// Rounding up keeps a cell at 24 pixels or less: a 1280 by 720 view gets 54 by 30 cells, so 55 by
// 31 corners. DrawScenery must call this before it uploads the grid or asks HillColumns for a
// range, since both use what is stored here.
void BackdropPass::ColorGrid(const glm::mat4& viewProjection, int viewportWidth, int viewportHeight) {
    const int columns = std::max(1, (viewportWidth + kGridPixels - 1) / kGridPixels);
    const int rows = std::max(1, (viewportHeight + kGridPixels - 1) / kGridPixels);
    if (columns != gridColumns_ || rows != gridRows_) {
        gridColumns_ = columns;
        gridRows_ = rows;
        // This also sets the alpha bytes to 255 once; the loop below writes only the three colour
        // bytes. Both textures are resized together because the frames alternate between them.
        gridColors_.assign(static_cast<size_t>((columns + 1) * (rows + 1)) * 4, 255);
        for (GLuint texture : gridTextures_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            // Laid out as the window's buffer is, blue first, for the renderer to read it as it is.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, columns + 1, rows + 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    // Each corner looks along the ray through it.
    const glm::mat4 toWorld = glm::inverse(viewProjection);
    // Takes a point on the far plane back to world space. The matrix from DrawScenery has no
    // translation, so the eye is at the origin and the point, once divided by w, is itself the
    // direction.
    auto look = [&toWorld](float x, float y) {
        const glm::vec4 p = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
        return glm::normalize(glm::vec3(p) / p.w);
    };
    const glm::vec3 middle = look(0.0f, 0.0f);
    middleAzimuth_ = std::atan2(middle.x, middle.z);
    horizonInView_ = false;
    nearestLeft_ = 0.0f;
    nearestRight_ = 0.0f;
    for (int row = 0; row <= rows; ++row) {
        const float y = -1.0f + 2.0f * static_cast<float>(row) / static_cast<float>(rows);
        for (int column = 0; column <= columns; ++column) {
            const float x = -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(columns);
            const glm::vec3 direction = look(x, y);
            // The added half makes the cast to a byte round to nearest: 0.5 becomes 128. The clamp
            // keeps the sum at 255.5 or below, so the cast cannot overflow.
            const glm::vec3 color = glm::clamp(Surroundings(direction), 0.0f, 1.0f) * 255.0f + 0.5f;
            unsigned char* texel = &gridColors_[static_cast<size_t>(row * (columns + 1) + column) * 4];
            texel[0] = static_cast<unsigned char>(color.b);
            texel[1] = static_cast<unsigned char>(color.g);
            texel[2] = static_cast<unsigned char>(color.r);
            // The hills rise no higher than this.
            if (std::abs(direction.y) < 0.2f) {
                // Measured from the middle of the view, so that a view across the seam at -pi
                // still gives one unbroken span: with the middle at 3.1, a corner at -3.1 lies at
                // about +0.08 and not at -6.2.
                const float relative = Wrapped(std::atan2(direction.x, direction.z) - middleAzimuth_);
                if (!horizonInView_) {
                    // The first corner found sets both ends. Starting from 0 would stretch the
                    // span to the middle of the view even when no corner there is near the
                    // horizon.
                    nearestLeft_ = nearestRight_ = relative;
                    horizonInView_ = true;
                }
                nearestLeft_ = std::min(nearestLeft_, relative);
                nearestRight_ = std::max(nearestRight_, relative);
            }
        }
    }
}

// Turns the span stored by ColorGrid into tree line columns. *first may be negative and the range
// may run past the last column; DrawColumns wraps it. For a middle of 0 and a span of -0.5 to 0.5,
// the margin widens it to -0.6 to 0.6, which gives *first = 291 and *count = 139.
bool BackdropPass::HillColumns(int* first, int* count) const {
    if (!horizonInView_) return false;
    // A margin each side for the hills between the grid's corners.
    const float perColumn = 2.0f * kPi / kHillColumns;
    const float margin = 0.1f;
    // Once the widened span closes the circle, the columns are taken exactly once, so that none is
    // drawn twice.
    if (nearestRight_ - nearestLeft_ + 2.0f * margin >= 2.0f * kPi) {
        *first = 0;
        *count = kHillColumns;
        return true;
    }
    const float from = middleAzimuth_ + nearestLeft_ - margin;
    const float to = middleAzimuth_ + nearestRight_ + margin;
    *first = static_cast<int>(std::floor((from + kPi) / perColumn));
    *count = static_cast<int>(std::ceil((to + kPi) / perColumn)) - *first + 1;
    return true;
}

void BackdropPass::DrawColumns(const std::vector<int>& start, int first, int count) {
    // The table has one entry more than there are columns, the end of the last one, so start[to]
    // is valid for to == columns.
    const int columns = static_cast<int>(start.size()) - 1;
    if (columns <= 0 || count <= 0) return;
    // The columns run round from -pi; a range across the seam is drawn in two.
    first = ((first % columns) + columns) % columns;
    // With 720 columns, first = -3 and count = 10, first becomes 717, so 3 columns are drawn up to
    // the seam and the other 7 from column 0.
    const int before = std::min(count, columns - first);
    auto draw = [&start](int from, int to) {
        // Neighbouring columns lie next to each other in the buffer, so one call draws the run. A
        // stretch without trees has equal starts and is skipped.
        if (start[to] > start[from]) glDrawArrays(GL_TRIANGLES, start[from], start[to] - start[from]);
    };
    draw(first, first + before);
    if (count > before) draw(0, count - before);
}

// Paints from back to front with depth testing off: first the grid, then the hills over it. Depth
// testing and blending are still off on return, so later passes must turn on what they need.
void BackdropPass::DrawScenery(const glm::mat4& worldToCamera, const glm::mat4& projection, const glm::vec4& covered,
                               float shade) {
    // Only the turn of the view matters for what lies at the horizon.
    const glm::mat4 viewProjection = projection * glm::mat4(glm::mat3(worldToCamera));
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    ColorGrid(viewProjection, viewport[2], viewport[3]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // The turn is switched before the upload, so the texture written now is not the one the last
    // call drew from.
    gridTurn_ = 1 - gridTurn_;
    glBindTexture(GL_TEXTURE_2D, gridTextures_[gridTurn_]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gridColumns_ + 1, gridRows_ + 1, GL_BGRA, GL_UNSIGNED_BYTE, gridColors_.data());
    // A covered part takes the view in four rectangles round it, meeting on shared edges.
    const float x0 = std::clamp(covered.x, -1.0f, 1.0f);
    // Clamping keeps the rectangles inside the view when the covered part reaches beyond it. The
    // default of all zeros has no area, so `around` is false and the whole view is drawn.
    const float y0 = std::clamp(covered.y, -1.0f, 1.0f);
    const float x1 = std::clamp(covered.z, -1.0f, 1.0f);
    const float y1 = std::clamp(covered.w, -1.0f, 1.0f);
    // The exact comparison suits the default of 1.0f, which arrives unchanged; any other value
    // takes the program that multiplies per pixel.
    GlProgram& program = shade == 1.0f ? grid_ : shadedGrid_;
    program.Use();
    glUniform1i(program.Uniform("uGrid"), 0);
    glUniform2f(program.Uniform("uCells"), static_cast<float>(gridColumns_), static_cast<float>(gridRows_));
    if (&program == &shadedGrid_) glUniform1f(program.Uniform("uShade"), shade);
    const bool around = x1 > x0 && y1 > y0;
    // Bottom and top strips over the full width, then left and right pieces between y0 and y1.
    // When the covered part touches an edge of the view, the piece on that side has no area and
    // draws no pixels.
    const float rects[4][4] = {{-1.0f, -1.0f, 1.0f, y0}, {-1.0f, y1, 1.0f, 1.0f}, {-1.0f, y0, x0, y1}, {x1, y0, 1.0f, y1}};
    const float whole[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    const int pieces = around ? 4 : 1;
    float corners[4 * 6 * 2];
    float* out = corners;
    for (int i = 0; i < pieces; ++i) {
        const float* r = around ? rects[i] : whole;
        // Two triangles that share the diagonal from (r[0], r[1]) to (r[2], r[3]).
        for (const float v : {r[0], r[1], r[2], r[1], r[2], r[3], r[0], r[1], r[2], r[3], r[0], r[3]}) *out++ = v;
    }
    glBindVertexArray(piecesVao_);
    glBindBuffer(GL_ARRAY_BUFFER, piecesVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(pieces * 12 * sizeof(float)), corners);
    glDrawArrays(GL_TRIANGLES, 0, pieces * 6);

    int first = 0;
    int count = 0;
    // The hills are not cut to the rectangles, so they are also drawn across the covered part.
    if (HillColumns(&first, &count)) {
        hills_.Use();
        glUniformMatrix4fv(hills_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1f(hills_.Uniform("uShade"), shade);
        glBindVertexArray(hillsVao_);
        // The ranges' columns that hold the tree line's, then the trees.
        const int rangeFirst = static_cast<int>(std::floor(static_cast<float>(first) / kRangeColumnsPerStep));
        // Rounding outwards keeps each tree on a drawn range: tree columns -3 to 6 (first -3,
        // count 10) give -2 and 4, so range columns -2 to 3, which span tree columns -4 to 7.
        const int rangeEnd = static_cast<int>(std::ceil(static_cast<float>(first + count) / kRangeColumnsPerStep));
        // Rounding outwards and the extra column from HillColumns can exceed a full circle; the
        // cap keeps columns from being drawn twice.
        DrawColumns(hillRangeStart_, rangeFirst, std::min(rangeEnd - rangeFirst, kRangeColumns));
        DrawColumns(hillTreeStart_, first, std::min(count, kHillColumns));
    }
    glBindVertexArray(0);
}

void BackdropPass::WarmUp() {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A viewport of height 0 would otherwise divide by zero.
    const float aspect = static_cast<float>(viewport[2]) / static_cast<float>(std::max(viewport[3], 1));
    // Looking level, so that the hills are in view.
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), aspect, 0.1f, 100.0f);
    // The identity view looks along -z, which is the seam of the hill columns, so both halves of a
    // split range are drawn as well.
    DrawScenery(glm::mat4(1.0f), projection);
    // A covered part with a shade other than 1 takes the paths the first call leaves out: the four
    // rectangles and the darkening program. Two calls also bring both grid textures into use.
    DrawScenery(glm::mat4(1.0f), projection, glm::vec4(-0.5f, -0.5f, 0.5f, 0.5f), 0.5f);
}

void BackdropPass::DrawPicture(const engine::Texture& picture, int viewportWidth, int viewportHeight) {
    // With an empty picture nothing is drawn, and what the viewport held before stays.
    if (picture.width() <= 0 || picture.height() <= 0 || picture.pixels().empty()) return;
    if (!texture_) {
        texture_ = NewSmoothTexture();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A new picture is uploaded once; the same frame is drawn again from the texture.
    if (uploaded_ != &picture || uploadedVersion_ != picture.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.pixels().data());
        // The pointer is kept only to compare identity and is not read through later. Both values
        // are needed, since two pictures may carry the same version number.
        uploaded_ = &picture;
        uploadedVersion_ = picture.version();
    }
    // Fill the view and crop the longer side of the picture.
    const float viewAspect = static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight > 0 ? viewportHeight : 1);
    const float pictureAspect = static_cast<float>(picture.width()) / static_cast<float>(picture.height());
    float sx = 1.0f;
    float sy = 1.0f;
    // In a 16:9 view a 4:3 picture gets sy = 1.333 / 1.778 = 0.75, so its full width and the
    // middle three quarters of its height are shown. In a view narrower than the picture, sx
    // shrinks instead and the sides are cut.
    if (viewAspect > pictureAspect) {
        sy = pictureAspect / viewAspect;
    } else {
        sx = viewAspect / pictureAspect;
    }
    // As in DrawScenery, these stay off after the call.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    picture_.Use();
    glUniform1i(picture_.Uniform("uPicture"), 0);
    glUniform2f(picture_.Uniform("uScale"), sx, sy);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace desktop

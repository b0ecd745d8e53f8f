// The backdrop: a full-screen triangle whose pixels look up their direction in the world.
#include "desktop/backdrop_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <vector>

#include "platform/core/texture.h"

namespace desktop {
namespace {

const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Sky, sun, clouds, two ranges of hills by compass direction, and a field below the horizon
// seen from eye height, all by the direction each pixel looks in.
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
float hills(float az, float scale, float seed) {
    return scale * (0.55 + 0.25 * sin(az * 3.0 + seed) + 0.15 * sin(az * 7.0 + seed * 2.0)
                    + 0.08 * sin(az * 17.0 + seed * 3.0));
}

void main() {
    // A texel of the panorama: compass direction across, height above the horizon up.
    float azimuth = vNdc.x * 3.14159265;
    float elevation = vNdc.y * 1.57079633;
    vec3 dir = vec3(cos(elevation) * sin(azimuth), sin(elevation), cos(elevation) * cos(azimuth));
    float az = atan(dir.x, dir.z);
    float el = dir.y;

    vec3 horizonSky = vec3(0.78, 0.87, 0.95);
    vec3 zenithSky = vec3(0.27, 0.51, 0.85);
    vec3 sunDir = normalize(vec3(0.45, 0.55, 0.7));
    vec3 color;
    if (el >= 0.0) {
        color = mix(horizonSky, zenithSky, pow(clamp(el, 0.0, 1.0), 0.6));
        float sun = max(dot(dir, sunDir), 0.0);
        color += vec3(1.0, 0.9, 0.7) * (pow(sun, 600.0) * 4.0 + pow(sun, 12.0) * 0.25);
        // Clouds on a flat layer overhead, drifting slowly.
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
    // Distant hills rising from the horizon, the farther range paler.
    float farHill = hills(az, 0.09, 1.3);
    float nearHill = hills(az, 0.055, 4.1);
    if (el >= 0.0 && el < farHill) color = mix(vec3(0.50, 0.60, 0.66), horizonSky, 0.45 + 0.3 * (el / farHill));
    if (el >= 0.0 && el < nearHill) {
        float trees = step(0.5, noise(vec2(az * 90.0, 0.0))) * 0.012;
        color = mix(vec3(0.26, 0.38, 0.22), vec3(0.40, 0.50, 0.38), el / nearHill);
        if (el > nearHill - trees) color *= 0.8;
    }
    outColor = vec4(color, 1.0);
}
)";

// The view: a sphere round the eye carrying the panorama, turned with the view.
const char* kSphereVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kSphereFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPanorama;
out vec4 outColor;
void main() { outColor = vec4(texture(uPanorama, vUv).rgb, 1.0); }
)";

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

}  // namespace

BackdropPass::~BackdropPass() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (surroundings_) glDeleteTextures(1, &surroundings_);
    if (sphereEbo_) glDeleteBuffers(1, &sphereEbo_);
    if (sphereVbo_) glDeleteBuffers(1, &sphereVbo_);
    if (sphereVao_) glDeleteVertexArrays(1, &sphereVao_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool BackdropPass::Init(std::string* error) {
    GlProgram bake;
    if (!bake.Build(kFullScreenVertex, kSceneryFragment, error)) return false;
    if (!scenery_.Build(kSphereVertex, kSphereFragment, error)) return false;
    if (!picture_.Build(kFullScreenVertex, kPictureFragment, error)) return false;
    glGenVertexArrays(1, &vao_);

    // The surroundings do not change, so they are drawn once into a panorama; each frame then
    // costs one texture look-up per pixel.
    glGenTextures(1, &surroundings_);
    glBindTexture(GL_TEXTURE_2D, surroundings_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPanoramaWidth, kPanoramaHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surroundings_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, kPanoramaWidth, kPanoramaHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        bake.Use();
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    if (!complete) {
        *error = "the graphics driver cannot draw into a texture";
        return false;
    }
    BuildSphere();
    return true;
}

void BackdropPass::BuildSphere() {
    // Rings from the ground below to the sky overhead; the seam repeats its column so the
    // panorama's edges meet.
    std::vector<float> vertices;
    vertices.reserve(static_cast<size_t>((kSphereColumns + 1) * (kSphereRows + 1)) * 5);
    for (int row = 0; row <= kSphereRows; ++row) {
        const float v = static_cast<float>(row) / kSphereRows;
        const float elevation = (v * 2.0f - 1.0f) * 1.5707963f;
        for (int column = 0; column <= kSphereColumns; ++column) {
            const float u = static_cast<float>(column) / kSphereColumns;
            const float azimuth = (u * 2.0f - 1.0f) * 3.14159265f;
            vertices.insert(vertices.end(), {std::cos(elevation) * std::sin(azimuth) * kSphereRadius,
                                             std::sin(elevation) * kSphereRadius,
                                             std::cos(elevation) * std::cos(azimuth) * kSphereRadius, u, v});
        }
    }
    std::vector<GLuint> indices;
    indices.reserve(static_cast<size_t>(kSphereColumns * kSphereRows) * 6);
    for (int row = 0; row < kSphereRows; ++row) {
        for (int column = 0; column < kSphereColumns; ++column) {
            const GLuint a = static_cast<GLuint>(row * (kSphereColumns + 1) + column);
            const GLuint b = a + 1;
            const GLuint c = a + static_cast<GLuint>(kSphereColumns + 1);
            const GLuint d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
    sphereIndices_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &sphereVao_);
    glGenBuffers(1, &sphereVbo_);
    glGenBuffers(1, &sphereEbo_);
    glBindVertexArray(sphereVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphereEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

void BackdropPass::DrawScenery(const glm::mat4& worldToCamera, const glm::mat4& projection) {
    // Only the turn of the view matters for what lies at the horizon.
    const glm::mat4 viewProjection = projection * glm::mat4(glm::mat3(worldToCamera));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    scenery_.Use();
    glUniformMatrix4fv(scenery_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(scenery_.Uniform("uPanorama"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, surroundings_);
    glBindVertexArray(sphereVao_);
    glDrawElements(GL_TRIANGLES, sphereIndices_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void BackdropPass::DrawPicture(const engine::Texture& picture, int viewportWidth, int viewportHeight) {
    if (picture.width() <= 0 || picture.height() <= 0 || picture.pixels().empty()) return;
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A new picture is uploaded once; the same frame is drawn again from the texture.
    if (uploaded_ != &picture || uploadedVersion_ != picture.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.pixels().data());
        uploaded_ = &picture;
        uploadedVersion_ = picture.version();
    }
    // Fill the view and crop the longer side of the picture.
    const float viewAspect = static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight > 0 ? viewportHeight : 1);
    const float pictureAspect = static_cast<float>(picture.width()) / static_cast<float>(picture.height());
    float sx = 1.0f;
    float sy = 1.0f;
    if (viewAspect > pictureAspect) {
        sy = pictureAspect / viewAspect;
    } else {
        sx = viewAspect / pictureAspect;
    }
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

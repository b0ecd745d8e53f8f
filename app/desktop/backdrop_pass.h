// What lies behind the world: the live camera picture when the scene shows one, otherwise a
// drawn outdoor backdrop (sky with sun and clouds, distant hills, ground to the horizon) that
// turns with the view, so the world still reads as the player's surroundings.
#pragma once

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string>

#include "desktop/gl_program.h"

namespace engine {
class Texture;
}

namespace desktop {

class BackdropPass {
public:
    BackdropPass() = default;
    ~BackdropPass();
    BackdropPass(const BackdropPass&) = delete;
    BackdropPass& operator=(const BackdropPass&) = delete;

    bool Init(std::string* error);
    // The drawn backdrop for a view (world to camera) and projection.
    void DrawScenery(const glm::mat4& worldToCamera, const glm::mat4& projection);
    // The picture filling the viewport, cropped to keep its proportions.
    void DrawPicture(const engine::Texture& picture, int viewportWidth, int viewportHeight);

private:
    GlProgram scenery_;
    GlProgram picture_;
    GLuint vao_ = 0;
    GLuint texture_ = 0;
    void BuildSphere();

    GLuint surroundings_ = 0;  // the drawn surroundings as a panorama
    GLuint sphereVao_ = 0;
    GLuint sphereVbo_ = 0;
    GLuint sphereEbo_ = 0;
    GLsizei sphereIndices_ = 0;
    static constexpr int kPanoramaWidth = 4096;
    static constexpr int kPanoramaHeight = 2048;
    static constexpr int kSphereColumns = 96;
    static constexpr int kSphereRows = 48;
    static constexpr float kSphereRadius = 10.0f;
    const engine::Texture* uploaded_ = nullptr;
    std::uint64_t uploadedVersion_ = 0;
};

}  // namespace desktop

// What lies behind the world: the live camera picture when the scene shows one, otherwise a
// drawn outdoor backdrop (sky with sun and clouds, distant hills, ground to the horizon) that
// turns with the view, so the world still reads as the player's surroundings.
//
// The drawn backdrop costs a software renderer little: few triangles to set up and only a
// texture of a few kilobytes read per pixel. The sky
// and the field are drawn once into a panorama kept in memory; each frame a grid over the view
// takes its colours from it at the grid's corners, spread between them by one triangle over the
// view that filters a texture of the grid's size, and the hills are triangles of their own
// with sharp outlines.
#pragma once

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/backdrop_hills.h"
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
    // The drawn backdrop for a view (world to camera) and projection, over the current viewport;
    // the sky and field leave out `covered` (x0, y0, x1, y1 across the viewport from -1 to 1),
    // a part something opaque is drawn over later, when it is not empty; `shade` darkens it,
    // for a dimming layer over it folded into it.
    void DrawScenery(const glm::mat4& worldToCamera, const glm::mat4& projection,
                     const glm::vec4& covered = glm::vec4(0.0f), float shade = 1.0f);
    // The picture filling the viewport, cropped to keep its proportions.
    void DrawPicture(const engine::Texture& picture, int viewportWidth, int viewportHeight);
    // Draws the scenery once over the whole viewport and once round a covered part, for the
    // renderer to prepare their drawing before a level needs them; the caller clears it.
    void WarmUp();

private:
    // The sky's or the field's colour in a direction, from the panorama, between its texels.
    glm::vec3 Surroundings(const glm::vec3& direction) const;
    // The grid's corners and their colours for a view; where the hills may show, as a range of
    // their columns (false when none can).
    void ColorGrid(const glm::mat4& viewProjection, int viewportWidth, int viewportHeight);
    bool HillColumns(int* first, int* count) const;
    // Columns [first, first + count) of a part of the hills, round the seam at -pi, by the
    // part's table of where each column starts.
    void DrawColumns(const std::vector<int>& start, int first, int count);

    GlProgram grid_;        // over the rectangles given in the pieces buffer
    GlProgram shadedGrid_;  // the same, darkened
    GLuint piecesVao_ = 0;
    GLuint piecesVbo_ = 0;
    GlProgram hills_;
    GlProgram picture_;
    GLuint vao_ = 0;
    GLuint texture_ = 0;

    // The sky and field as a panorama: compass direction across, height above the horizon up.
    std::vector<glm::vec3> panorama_;
    static constexpr int kPanoramaWidth = 1024;
    static constexpr int kPanoramaHeight = 512;

    // The grid over the view: a corner every kGridPixels, coloured anew each frame.
    static constexpr int kGridPixels = 24;
    std::vector<unsigned char> gridColors_;  // BGRA, a row of corners after another, from the bottom
    // Compass directions, relative to the view's middle, of the corners near the horizon.
    float nearestLeft_ = 0.0f;
    float nearestRight_ = 0.0f;
    float middleAzimuth_ = 0.0f;
    bool horizonInView_ = false;
    int gridColumns_ = 0;
    int gridRows_ = 0;
    // Two textures, taken in turn, so one frame's colours are uploaded while the frame before,
    // which reads the other, may still be drawn.
    GLuint gridTextures_[2] = {};
    int gridTurn_ = 0;

    GLuint hillsVao_ = 0;
    GLuint hillsVbo_ = 0;
    std::vector<int> hillRangeStart_;
    std::vector<int> hillTreeStart_;
    static constexpr float kHillsRadius = 10.0f;

    const engine::Texture* uploaded_ = nullptr;
    std::uint64_t uploadedVersion_ = 0;
};

}  // namespace desktop

// Cameras: what the game world is seen through. A camera looks along its object's +z with +y up,
// through a vertical field of view, onto its viewport rectangle, given in fractions of the
// screen (0,0 bottom left to 1,1 top right). Screen points are pixels from the bottom left.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/core/component.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The normalised viewport rectangle; for a camera, y counts up from the bottom of the screen.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The enabled camera on the first active object tagged "MainCamera"; null when none.
    static Camera* main();

    // The viewport in pixels of the current screen.
    Rect pixelRect() const;
    // Width over height of the viewport in pixels.
    float aspect() const;

    // A ray from the camera's position through a point of the viewport ((0.5, 0.5) is the centre
    // of the view) or of the screen.
    Ray ViewportPointToRay(const Vector2& viewportPoint) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    // Where a world point appears: x and y in viewport fractions (or pixels), z its distance in
    // front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // The view as it stands now, for placing many points in one go: each comes out as
    // WorldToViewportPoint gives it while the camera, its object and the screen stay as they are.
    struct ViewportPlacer {
        Quaternion inverseRotation;
        Vector3 position;
        float tanHalf;
        float aspect;
        Vector3 operator()(const Vector3& world) const;
    };
    ViewportPlacer viewportPlacer() const;

    // For drawing: world to camera space (left-handed, +z ahead) and camera space to clip space
    // (OpenGL's clip cube).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
};

}  // namespace engine

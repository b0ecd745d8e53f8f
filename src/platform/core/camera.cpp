// Camera geometry: viewport, rays through it and projections onto it.
#include "platform/core/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"

namespace engine {

// Converts between world space, viewport coordinates (0 to 1 across the camera's rect) and screen
// pixels, and builds the view and projection matrices. Pixel conversions go through pixelRect and
// so follow the current screen size. The ray methods and ViewportPlacer are inverse calculations
// built on the same half-angle tangent and aspect, so a change to one has to be matched in the
// other.
Camera* Camera::main() {
    GameObject* object = GameObject::FindWithTag(kMainTag);
    if (!object) return nullptr;
    Camera* camera = object->GetComponent<Camera>();
    return camera && camera->enabled() ? camera : nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return Rect{rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    // A rect without height gives a square aspect instead of a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Ray Camera::ViewportPointToRay(const Vector2& viewportPoint) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The point lies on the plane at distance 1 ahead. With a 90 degree field of view and aspect
    // 2, viewport (1, 0.5) becomes (2, 0, 1).
    const Vector3 local{(2.0f * viewportPoint.x - 1.0f) * tanHalf * aspect(),
                        (2.0f * viewportPoint.y - 1.0f) * tanHalf, 1.0f};
    return Ray(transform().position(), transform().rotation() * local);
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    const Rect pixels = pixelRect();
    // A rect without width or height maps to the viewport's centre.
    const Vector2 viewport{pixels.width > 0.0f ? (screenPoint.x - pixels.x) / pixels.width : 0.5f,
                           pixels.height > 0.0f ? (screenPoint.y - pixels.y) / pixels.height : 0.5f};
    return ViewportPointToRay(viewport);
}

Camera::ViewportPlacer Camera::viewportPlacer() const {
    return ViewportPlacer{glm::inverse(transform().rotation()), transform().position(),
                          std::tan(glm::radians(fieldOfView) * 0.5f), aspect()};
}

Vector3 Camera::ViewportPlacer::operator()(const Vector3& world) const {
    const Vector3 local = inverseRotation * (world - position);
    // A point level with the camera has no projection, so it gets the centre and its tiny depth.
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    const float x = local.x / (local.z * tanHalf * aspect);
    const float y = local.y / (local.z * tanHalf);
    // z is the depth along the view. It is negative behind the camera, where x and y come out
    // mirrored, so test z before using them.
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return viewportPlacer()(world); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const glm::mat4 rotation = glm::mat4_cast(glm::inverse(transform().rotation()));
    // glm::translate multiplies on the right, so a point is first moved by minus the position and
    // then rotated.
    return glm::translate(rotation, -transform().position());
}

glm::mat4 Camera::projectionMatrix() const {
    // The left-handed camera space looks along +z; OpenGL's clip space expects -z ahead.
    glm::mat4 flip(1.0f);
    flip[2][2] = -1.0f;
    // The flip stands on the right so that it acts before the perspective.
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane) * flip;
}

}  // namespace engine

// RenderDescription: what an object looks like, for a front end that draws the scene. The
// headless game ignores it; the desktop front end draws every active object that carries one,
// at the object's world placement, scaled by `size` and the object's scale, and poses the
// animated kinds from the Animator on the same object (its state name and clip time).
//
// Kinds: the engine names only its plain ones (None, Sphere, Box, Marker); the game registers
// the kinds of its own things by name (a bird, a crate, a weapon), and the front end gives each
// registered name its model. A name registered twice is the same kind.
//   Sphere, Box          plain shapes of one colour, size = full extents
//   Marker               nothing in play; a small cross when the front end shows guides
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/math/color.h"

namespace engine {

class Texture;

struct MeshKind {
    int id = 0;

    static const MeshKind None;
    static const MeshKind Sphere;
    static const MeshKind Box;
    static const MeshKind Marker;

    friend bool operator==(MeshKind, MeshKind) = default;
};

inline constexpr MeshKind MeshKind::None{0};
inline constexpr MeshKind MeshKind::Sphere{1};
inline constexpr MeshKind MeshKind::Box{2};
inline constexpr MeshKind MeshKind::Marker{3};

// The kind registered under the name (made at the first registration).
MeshKind RegisterMeshKind(std::string_view name);
// The name of a kind: the registered one, or the plain kind's ("Sphere"); "" for an unknown id.
std::string_view MeshKindName(MeshKind kind);

class RenderDescription final : public Behaviour<RenderDescription> {
public:
    MeshKind mesh = MeshKind::None;
    Color color;
    // Extents of the drawing in the object's local units, before the object's own scale.
    Vector3 size{1.0f, 1.0f, 1.0f};
    // Drawn over the scene (the weapon in hand, a drawn stone), as a foreground layer.
    bool foreground = false;
    // Draw order among foreground drawings; higher is drawn later.
    int order = 0;
    // A picture shown on the drawing (the camera picture on the backdrop surface); not owned,
    // null or empty for none.
    const Texture* mainTexture = nullptr;
};

}  // namespace engine

// RenderDescription: what an object looks like, for a front end that draws the scene. The
// headless game ignores it; the desktop front end draws every active object that carries one,
// at the object's world placement, scaled by `size` and the object's scale, and poses the
// animated kinds from the Animator on the same object (its state name and clip time).
//
// Kinds and the look the front end gives them:
//   Sphere, Box          plain shapes of one colour, size = full extents
//   Pigeon, Crow,        birds, about `size` long along +z, wings flapping; the Animator's
//   Seagull, Eagle       state "Catched" folds the wings, "Glide" spreads them still
//   TimeBox, ExplosionBox, ScoreBox   award crates with their symbol
//   FeatherBurst         feathers scattering from the centre over the object's active time
//   Explosion            a growing fireball of radius `size.x`
//   Stone                a small rock
//   Slingshot, Firearm   the weapons in the player's hand (drawn in front of the scene)
//   Marker               nothing in play; a small cross when the front end shows guides
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/math/color.h"

namespace engine {

class Texture;

enum class MeshKind {
    None,
    Sphere,
    Box,
    Pigeon,
    Crow,
    Seagull,
    Eagle,
    TimeBox,
    ExplosionBox,
    ScoreBox,
    FeatherBurst,
    Explosion,
    Stone,
    Slingshot,
    Firearm,
    Marker,
};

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

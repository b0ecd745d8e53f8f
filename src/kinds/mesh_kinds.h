// The render kinds of the game's own things, registered with the engine by name; the window
// gives each name its model:
//   the birds (the bird table's meshes: "Pigeon", ...)  about `size` long along +z, wings
//                         flapping; the Animator's state "Catched" folds the wings, "Glide"
//                         spreads them still
//   TimeBox, ExplosionBox, ScoreBox   award crates with their symbol
//   FeatherBurst          feathers scattering from the centre over the object's active time
//   Explosion             a growing fireball of radius `size.x`
//   Stone                 a small rock
//   Slingshot, Firearm    the weapons in the player's hand (drawn in front of the scene)
#pragma once

#include "kinds/bird_table.h"
#include "platform/core/render_description.h"

namespace mesh_kinds {

inline engine::MeshKind Of(const BirdKind& bird) { return engine::RegisterMeshKind(bird.mesh); }
inline engine::MeshKind TimeBox() { return engine::RegisterMeshKind("TimeBox"); }
inline engine::MeshKind ExplosionBox() { return engine::RegisterMeshKind("ExplosionBox"); }
inline engine::MeshKind ScoreBox() { return engine::RegisterMeshKind("ScoreBox"); }
inline engine::MeshKind FeatherBurst() { return engine::RegisterMeshKind("FeatherBurst"); }
inline engine::MeshKind Explosion() { return engine::RegisterMeshKind("Explosion"); }
inline engine::MeshKind Stone() { return engine::RegisterMeshKind("Stone"); }
inline engine::MeshKind Slingshot() { return engine::RegisterMeshKind("Slingshot"); }
inline engine::MeshKind Firearm() { return engine::RegisterMeshKind("Firearm"); }

}  // namespace mesh_kinds

#pragma once
#include <span>

#include "engine/core/Reflection.h"

namespace engine {

// The procedural meshes a renderer can show. Box-like kinds fill the unit cube around their
// node (as a unit box collider does), so a node's scale sizes mesh and collider alike:
//   Cube, Crate, Brick, BoatPiece, Dock   fill [-0.5, 0.5]^3
//   Sphere, Bomb                          radius 0.5 round the node (the bomb's fuse sticks up)
//   Cylinder                              radius 0.5, y from -0.5 to 0.5
//   Island                                top at y = 0 over [-0.5, 0.5]^2, cliffs down to y = -1;
//                                         on an object whose MeshCollider has an outline,
//                                         that outline instead
//   Sea                                   [-0.5, 0.5]^2 at y = 0, with waves drawn on it
//   BoatHull                              [-0.5, 0.5]^3, bow towards +z, deck at the top
//   BoatSail                              mast and sail in [-0.5, 0.5]^3
//   Character                             feet at y = 0, about 1.7 tall, facing +z
//   PalmTree, Rock, FinishFlag, Lamp      standing on y = 0, about 1 tall
enum class MeshKind {
    Cube,
    Sphere,
    Cylinder,
    Island,
    Sea,
    Character,
    Crate,
    Brick,
    BoatHull,
    BoatPiece,
    BoatSail,
    Dock,
    Bomb,
    PalmTree,
    Rock,
    FinishFlag,
    Lamp,
};
inline constexpr int meshKindCount = static_cast<int>(MeshKind::Lamp) + 1;

std::span<const EnumEntry> EnumEntriesOf(MeshKind);

}  // namespace engine

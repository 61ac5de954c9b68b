/*
 * Gives the reflection code a table that pairs each MeshKind with the name it goes by, so a mesh
 * can be named in words.
 */
#include "engine/render/MeshKind.h"

#include <array>

namespace engine {

// The argument's value is ignored; its type alone picks this overload.
std::span<const EnumEntry> EnumEntriesOf(MeshKind) {
    // The size comes from meshKindCount, so a surplus row fails to compile, while a forgotten one
    // leaves an empty entry at the end.
    static constexpr std::array<EnumEntry, meshKindCount> entries{{
        {"Cube", static_cast<int>(MeshKind::Cube)},
        {"Sphere", static_cast<int>(MeshKind::Sphere)},
        {"Cylinder", static_cast<int>(MeshKind::Cylinder)},
        {"Island", static_cast<int>(MeshKind::Island)},
        {"Sea", static_cast<int>(MeshKind::Sea)},
        {"Character", static_cast<int>(MeshKind::Character)},
        {"Crate", static_cast<int>(MeshKind::Crate)},
        {"Brick", static_cast<int>(MeshKind::Brick)},
        {"BoatHull", static_cast<int>(MeshKind::BoatHull)},
        {"BoatPiece", static_cast<int>(MeshKind::BoatPiece)},
        {"BoatSail", static_cast<int>(MeshKind::BoatSail)},
        {"Dock", static_cast<int>(MeshKind::Dock)},
        {"Bomb", static_cast<int>(MeshKind::Bomb)},
        {"PalmTree", static_cast<int>(MeshKind::PalmTree)},
        {"Rock", static_cast<int>(MeshKind::Rock)},
        {"FinishFlag", static_cast<int>(MeshKind::FinishFlag)},
        {"Lamp", static_cast<int>(MeshKind::Lamp)},
    }};
    return entries;
}

}  // namespace engine

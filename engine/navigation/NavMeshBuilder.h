#pragma once
#include <span>

#include <glm/glm.hpp>

#include "engine/navigation/DetourFree.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

// The one area the builder marks walkable; area i is bit i of an area mask (and of the
// polygon flags), so the walkable area answers to mask 1.
constexpr unsigned char kWalkableArea = 0;
constexpr unsigned short kWalkableFlag = 1u << kWalkableArea;

// Voxelises world-space triangles (three indices each, front faces counter-clockwise) with
// Recast into a single-tile Detour mesh. Ground that is not connected by walkable surface
// ends up in separate polygons with no link between them. Returns none, after a warning,
// when the input yields nothing walkable or the settings cannot be built.
DetourPtr<dtNavMesh> BuildDetourMesh(const NavMeshBuildSettings& settings, std::span<const glm::vec3> vertices,
                                     std::span<const int> indices);

}  // namespace engine

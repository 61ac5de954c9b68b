#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CharacterPose.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshKind.h"

namespace engine {

// The low-poly look of each mesh kind, built in code so the game needs no model files.
// The same kind always gives the same mesh.
Mesh BuildMesh(MeshKind kind);

// The shore line of an Island mesh (its outline at the foot of the top slope), round its
// unit footprint in the xz plane.
std::vector<glm::vec2> IslandOutline();

// An island of any outline (points x, z in the node's space; see MeshCollider's outline):
// the layers of an Island mesh, top at y = 0 down to y = -1.
Mesh BuildIsland(std::span<const glm::vec2> outline);

// One limb or the body of a character, around its joint (see CharacterPose). A Character
// mesh is these parts in the rest pose.
Mesh BuildCharacterPart(CharacterPart part);

}  // namespace engine

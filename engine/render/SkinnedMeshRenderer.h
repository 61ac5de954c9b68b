#pragma once
#include "engine/render/MeshRenderer.h"

namespace engine {

// A character's body: a mesh renderer whose jointed parts follow the poses of the nearest
// animator on its object or above it.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() { mesh = MeshKind::Character; }
};

}  // namespace engine

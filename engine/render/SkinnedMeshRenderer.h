#pragma once
#include "engine/render/MeshRenderer.h"

namespace engine {

// A character's body: a mesh renderer whose jointed parts follow the poses of the nearest
// animator on its object or above it.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    SkinnedMeshRenderer() { mesh = MeshKind::Character; }

    // How much larger the body is drawn than its node's scale: a character reads on a phone's
    // screen while its collider keeps its size.
    float modelScale = 1.0f;

    void Reflect(Fields& f) override {
        MeshRenderer::Reflect(f);
        f.Field("modelScale", modelScale, {.min = 0.1, .max = 4});
    }
};

}  // namespace engine

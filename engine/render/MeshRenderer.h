#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshKind.h"

namespace engine {

// Draws a procedural mesh at its node with its own material. Disabling the renderer (or
// deactivating its object) hides it.
class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Cube;
    // This renderer's own material: changing it changes this renderer only.
    Material material;
    bool castShadows = true;

    void Reflect(Fields& f) override {
        f.Field("mesh", mesh);
        f.Field("material", material);
        f.Field("castShadows", castShadows);
    }
};

}  // namespace engine

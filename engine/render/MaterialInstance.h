#pragma once
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// A handle on one renderer's own material, held by the component that recolours it. It reads
// as none once the renderer is gone, as a Ref does, so a component may keep it across frames.
class MaterialInstance {
public:
    MaterialInstance() = default;
    explicit MaterialInstance(MeshRenderer* renderer) : renderer_(renderer) {}

    Material* Get() const { return renderer_ ? &renderer_->material : nullptr; }
    Material* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<MeshRenderer> renderer_;
};

}  // namespace engine

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/SceneRenderer.h"

namespace engine {

namespace {

// Every enabled mesh renderer of the active objects below `node`.
template <class Visit>
void ForEachMeshBelow(const Transform& node, const Visit& visit) {
    for (const Transform* child : node.Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        // Walked in place: a list per brick each frame would be an allocation per brick.
        for (const auto& component : child->Owner().Components()) {
            if (!component->Alive()) continue;
            const MeshRenderer* renderer = ComponentCast<const MeshRenderer>(component.get());
            if (renderer && renderer->Enabled() && !ComponentCast<const SkinnedMeshRenderer>(renderer)) visit(*renderer);
        }
        ForEachMeshBelow(*child, visit);
    }
}

}  // namespace

void SceneRenderer::CollectRims(const Scene& scene, const Frustum& view) {
    for (const Outline* outline : scene.AllComponents<Outline>()) {
        if (!outline->Enabled() || !outline->Owner().ActiveInHierarchy()) continue;
        ForEachMeshBelow(outline->Node(), [&](const MeshRenderer& renderer) {
            const int mesh = static_cast<int>(renderer.mesh);
            const GpuMesh& gpu = *meshes_[mesh];
            // The mesh grown about its own centre: the rim is its back faces showing round it.
            const glm::vec3 c = gpu.BoundsCenter();
            const glm::mat4 model = renderer.Node().LocalToWorld() * glm::translate(glm::mat4(1.0f), c) *
                                    glm::scale(glm::mat4(1.0f), glm::vec3(1.0f + outline->width)) *
                                    glm::translate(glm::mat4(1.0f), -c);
            const glm::vec3 center = glm::vec3(model * glm::vec4(c, 1.0f));
            if (view.Sees(center, gpu.BoundsRadius() * 2.0f)) batches_[mesh].rims.push_back({model, outline->color, 1.0f});
        });
    }
}

void SceneRenderer::DrawRims() {
    // After the solid pass, so the depth test drops the hull's fragments hidden behind the mesh
    // it surrounds before they are shaded: only the rim's band round it is lit and written.
    glCullFace(GL_FRONT);
    for (int m = 0; m < static_cast<int>(meshes_.size()); ++m) {
        const Batch& b = batches_[m];
        if (b.rims.empty()) continue;
        meshProgram_.Set("uFillRange", meshes_[m]->FillRange());
        meshes_[m]->Draw(b.solid.size() + b.seeThrough.size() + b.casters.size(), b.rims.size());
    }
    glCullFace(GL_BACK);
}

void SceneRenderer::DrawHidden(const glm::mat4& viewProjection) {
    bool any = false;
    for (const Batch& b : batches_) any |= !b.hidden.empty();
    if (!any) return;
    auto drawAll = [this](bool shaded) {
        for (int m = 0; m < static_cast<int>(meshes_.size()); ++m) {
            const Batch& b = batches_[m];
            if (b.hidden.empty()) continue;
            if (shaded) meshProgram_.Set("uFillRange", meshes_[m]->FillRange());
            meshes_[m]->Draw(b.solid.size() + b.seeThrough.size() + b.casters.size() + b.rims.size(), b.hidden.size());
        }
    };
    glEnable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    // First where the figure shows: marked, so its own parts never show through each other.
    // Only its depth counts, so it is placed without being lit.
    placeProgram_.Use();
    placeProgram_.Set("uViewProjection", viewProjection);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glDepthFunc(GL_LEQUAL);
    drawAll(false);
    // Then where it is hidden, once a pixel, so overlapping parts do not darken.
    meshProgram_.Use();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glDepthFunc(GL_GREATER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawAll(true);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

}  // namespace engine

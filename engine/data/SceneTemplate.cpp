/*
 * Builds live objects from a template's parsed tree: add the objects, fill their fields, then run
 * the creation steps, which Check leaves out before destroying its tree.
 */
#include "engine/data/SceneTemplate.h"

#include "engine/core/Scene.h"
#include "engine/data/TreeBuilder.h"

namespace engine {

GameObject& SceneTemplate::Instantiate(Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                                       Transform* parent) const {
    TreeBuilder builder(scene, library_, file_, false);
    GameObject& root = builder.Add(root_, parent);
    // Placed before RunCreation, so creation steps already see the final position.
    root.Node().SetPositionAndRotation(position, rotation);
    builder.Fill(&root, nullptr);
    builder.RunCreation();
    return root;
}

void SceneTemplate::Check(Scene& scratch, const std::vector<GameObject*>& sceneRoots) const {
    TreeBuilder builder(scratch, library_, file_, true);
    GameObject& root = builder.Add(root_, nullptr);
    builder.Fill(&root, &sceneRoots);
    scratch.Destroy(root);
}

}  // namespace engine

/*
 * Turns parsed object data into live objects, parents before their children. Add records every
 * component in added_, and Fill and RunCreation later walk that list in the same order.
 */
#include "engine/data/TreeBuilder.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject& TreeBuilder::Add(const ObjectData& data, Transform* parent, GameObject* baseRoot,
                             const SourceFile& baseFile) {
    GameObject& object = scene_.CreateObject(data.name, parent);
    // An object copied from a template becomes the base for itself and its whole subtree, until a
    // nested copy replaces it.
    if (data.instanceOf) baseRoot = &object;
    const SourceFile& file = data.instanceOf ? *data.instanceOf : baseFile;
    object.SetTag(data.tag);
    object.Node().SetLocalPosition(data.position);
    object.Node().SetLocalRotation(data.rotation);
    object.Node().SetLocalScale(data.scale);
    for (const ComponentData& c : data.components) {
        Component& component = scene_.AttachPending(object, c.type->create(), c.type->executionOrder);
        component.SetEnabled(c.enabled);
        // Keeps pointers and references into `data` and its source file, so both must outlive
        // Fill.
        added_.push_back({&component, &c, {baseRoot, file}});
    }
    for (const ObjectData& child : data.children) Add(child, &object.Node(), baseRoot, file);
    object.SetActive(data.active);
    return object;
}

void TreeBuilder::Fill(GameObject* templateRoot, const std::vector<GameObject*>* sceneRoots) const {
    for (const Added& a : added_) {
        // Components outside any template copy have a null root and start from templateRoot, which
        // may be null too.
        const ReadContext context{scene_,      library_,     file_, checking_, a.base.root ? a.base.root : templateRoot,
                                  sceneRoots, a.base.file, templateRoot};
        ReadFields(*a.component, *a.data, context);
    }
}

void TreeBuilder::RunCreation() const {
    for (const Added& a : added_) scene_.RunCreation(*a.component);
}

}  // namespace engine

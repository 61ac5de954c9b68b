#include "engine/data/TreeBuilder.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject& TreeBuilder::Add(const ObjectData& data, Transform* parent) {
    GameObject& object = scene_.CreateObject(data.name, parent);
    object.SetTag(data.tag);
    object.Node().SetLocalPosition(data.position);
    object.Node().SetLocalRotation(data.rotation);
    object.Node().SetLocalScale(data.scale);
    for (const ComponentData& c : data.components) {
        Component& component = scene_.AttachPending(object, c.type->create(), c.type->executionOrder);
        component.SetEnabled(c.enabled);
        added_.emplace_back(&component, &c);
    }
    for (const ObjectData& child : data.children) Add(child, &object.Node());
    object.SetActive(data.active);
    return object;
}

void TreeBuilder::Fill(GameObject* templateRoot, const std::vector<GameObject*>* sceneRoots) const {
    const ReadContext context{scene_, library_, file_, checking_, templateRoot, sceneRoots};
    for (const auto& [component, data] : added_) ReadFields(*component, *data, context);
}

void TreeBuilder::RunCreation() const {
    for (const auto& [component, data] : added_) scene_.RunCreation(*component);
}

}  // namespace engine

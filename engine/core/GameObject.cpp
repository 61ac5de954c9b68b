/*
 * Keeps OnEnable and OnDisable in step with whether an object is active in the scene. A changed
 * flag moves the shared activity clock, so kept answers are worked out again, and the change then
 * passes through the components and down to the children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this, LifetimeToken()) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string path = name_;
    // Builds from the leaf up: "C", then "B/C", then "A/B/C".
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
    return path;
}

void GameObject::ChangeActive(bool active) {
    // Must be read before the flag changes; under an inactive parent both answers are false and
    // nothing is called.
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    ActivityMoved();
    HierarchyActivityChanged(wasActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, int executionOrder) {
    Component& c = scene_.AttachPending(*this, std::move(component), executionOrder);
    scene_.RunCreation(c);
    return c;
}

void GameObject::HierarchyActivityChanged(bool wasActive) {
    bool nowActive = ActiveInHierarchy();
    if (nowActive == wasActive) return;
    // Index loops: an OnEnable or OnDisable may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.Alive()) continue;
        if (nowActive) {
            // live_ prevents a second OnEnable when an earlier callback has already enabled this
            // component.
            if (c.enabled_ && c.created_ && !c.live_) {
                c.live_ = true;
                scene_.NoteLive(c);
                c.OnEnable();
            }
        } else {
            if (c.live_) {
                c.live_ = false;
                c.OnDisable();
            }
            // Also done for components that are not live, as a disabled one can still own
            // routines.
            scene_.Routines().StopOnDeactivation(c);
        }
    }
    // Children whose own flag is off were inactive before and stay so.
    transform_.ForEachChildAsNow([wasActive](Transform& child) {
        GameObject& o = child.Owner();
        if (o.activeSelf_ && !o.destroyed_) o.HierarchyActivityChanged(wasActive);
    });
}

}  // namespace engine

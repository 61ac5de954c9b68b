#pragma once

namespace engine {

// A per-scene service that takes part in the frame (physics world, navigation, renderer).
// Systems are made on first use through Scene::System<T>() and live as long as one load of
// the scene: a reload destroys them after the objects and makes them again on demand.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once the scene's objects have all been built (a load or a reload).
    virtual void OnSceneLoaded() {}
    // Each fixed step, before the frame's per-frame steps.
    virtual void FixedStep(float dt) {}
    // After the components' per-frame steps, before routines resume.
    virtual void Update(float dt) {}
    // The frame's drawing, after the after-update steps.
    virtual void Render() {}
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Random;
class Scene;
class Transform;

// A behaviour attached to a scene object. The engine calls its moments:
//   OnCreate      once, when the component is created (active or not)
//   OnEnable      when it becomes enabled and its object active in the scene
//   OnDisable     when either stops being true, and before OnDestroy
//   OnStart       its first frame: once, before its first OnUpdate, while enabled and active
//   OnUpdate      every frame, while enabled and active
//   OnLateUpdate  after every frame's updates and routines
//   OnApplicationQuit, OnDestroy
// Physics callbacks reach components that implement the listener interfaces of the physics
// layer. Per-frame steps and first-frame steps run in execution order (a type's
// `static constexpr int executionOrder`, default 0; lower first), ties in creation order.
class Component : public Object {
public:
    static constexpr int executionOrder = 0;

    ~Component() override = default;

    GameObject& Owner() const { return *owner_; }
    Transform& Node() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lookups starting at this component's object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Frame routines owned by this component; they stop when its object is deactivated or
    // destroyed (delayed operations, below, only when destroyed). Starting one runs it at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Calls a named operation of this component after `delay` seconds of scaled time; the
    // call still comes if the object is deactivated meanwhile, not if the component is gone.
    void Invoke(std::string_view operation, float delay);
    // Calls the named operation, now, on every component of this object and its ancestors
    // that has one. Returns whether any did.
    bool SendMessageUpwards(std::string_view operation, const OperationArg& arg = {});
    // Calls a named operation on this component; false if it has none by that name.
    bool CallOperation(std::string_view operation, const OperationArg& arg = {});
    // Whether this component has a named operation, without calling it.
    bool HasOperation(std::string_view operation);

    const Clock& Time() const;
    Random& Rand() const;

    // The authored fields and named operations of the type; see Fields.
    virtual void Reflect(Fields& fields) {}

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // The base steps do nothing and tell the scene so: a component whose class keeps one of
    // them is left out of that pass from then on.
    virtual void OnUpdate() { noUpdate_ = true; }
    virtual void OnLateUpdate() { noLateUpdate_ = true; }
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    int ExecutionOrder() const { return executionOrder_; }
    // The index of this component's class (see ComponentCast); none before it is attached.
    uint32_t TypeIndex() const { return typeIndex_; }
    uint64_t CreationIndex() const { return creationIndex_; }

private:
    friend class GameObject;
    friend class Scene;
    Routine DelayedCall(std::string operation, float delay);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;   // OnCreate has run
    bool started_ = false;   // OnStart has run
    bool live_ = false;      // OnEnable ran without a matching OnDisable
    bool noUpdate_ = false;      // its OnUpdate is the base one
    bool noLateUpdate_ = false;  // its OnLateUpdate is the base one
    // The scene's step lists hold it while these equal the lists' build (see Scene::StepList).
    uint64_t updateListedIn_ = 0, lateListedIn_ = 0;
    int executionOrder_ = 0;
    uint32_t typeIndex_ = detail::noTypeIndex;
    uint64_t creationIndex_ = 0;
};

}  // namespace engine

// The lookup templates above and the Ref field adapters are defined with the scene object,
// so every component's code sees their definitions.
#include "engine/core/GameObject.h"

#pragma once

namespace engine {

class Collider;

// Implemented next to engine::Component by components that want to hear about trigger overlaps
// of their object's colliders. A pair reports only when one side is a trigger and one side
// moves with a body (a Rigidbody, kinematic or not, or a CharacterCapsule); two static
// colliders never do. Enter comes in the step the overlap starts, Stay in every later step
// while it lasts, Exit in the step it ends or the step after either collider left the world
// (disabled, deactivated), unless the other was destroyed by then. A pair whose Enter was never
// heard owes no Exit. Every live component of an active object hears them, enabled or not, so a
// listener can enable a behaviour in answer.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

protected:
    ~TriggerListener() = default;
};

}  // namespace engine

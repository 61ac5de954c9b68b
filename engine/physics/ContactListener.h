#pragma once
#include <span>

#include <glm/glm.hpp>

namespace engine {

class Collider;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // unit, pointing from the other collider towards this one
    float separation = 0.0f;  // negative while the shapes overlap
};

// One solid contact as seen from one side of it.
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    std::span<const ContactPoint> points;  // empty when the contact ends
};

// Implemented next to engine::Component by components that want to hear about solid contacts
// of their object's colliders. A pair reports only when neither is a trigger and one side is
// a dynamic (not kinematic) Rigidbody. Begin comes in the step the shapes first touch, End in
// the step they part or the step after either collider left the world, unless the other was
// destroyed by then. As with triggers, every live component of an active object hears them,
// enabled or not.
class ContactListener {
public:
    virtual void OnContactBegin(const Contact& contact) {}
    virtual void OnContactEnd(const Contact& contact) {}

protected:
    ~ContactListener() = default;
};

}  // namespace engine

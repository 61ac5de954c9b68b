#pragma once
#include <glm/glm.hpp>

// The roles of a mover: it decides its own direction each frame, takes one frame's move toward
// a direction, and can be pushed.
namespace Orvel::Actions::Movement {

class IComplexMover {
public:
    virtual void CalculateMovement() = 0;

protected:
    ~IComplexMover() = default;
};

// T: the data of one move; T2: what carries it out.
template <class T, class T2>
class IMover {
public:
    virtual T2* MovementComponent() const = 0;
    virtual void MoveTo(T data) = 0;

protected:
    ~IMover() = default;
};

class IForcable {
public:
    virtual void AddImpact(glm::vec3 dir, float force) = 0;

protected:
    ~IForcable() = default;
};

}  // namespace Orvel::Actions::Movement

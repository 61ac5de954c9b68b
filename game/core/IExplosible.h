#pragma once
#include <glm/glm.hpp>

#include "game/core/GameColors.h"

// Anything a bomb can blow apart.
class IExplosible {
public:
    virtual void Explode(glm::vec3 explosionCenter, float explosionForce, float radius, GameColors bombColor) = 0;

protected:
    ~IExplosible() = default;
};

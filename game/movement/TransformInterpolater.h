#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflection.h"

namespace Orvel::DataHolders {

// The weights with which a mover blends toward each frame's displacement and rotation, and the
// values it blends from. Only the two weights are authored.
class TransformInterpolater {
public:
    float vectorLerpCoefficient = 0.0f;      // weight of the new displacement, used clamped to 0..1
    glm::vec3 oldVector{0.0f};
    float quaternionLerpCoefficient = 0.0f;  // weight of the new rotation, used clamped to 0..1
    glm::quat oldQuaternion{1.0f, 0.0f, 0.0f, 0.0f};

    void Reflect(engine::Fields& f) {
        f.Field("vectorLerpCoefficient", vectorLerpCoefficient);
        f.Field("quaternionLerpCoefficient", quaternionLerpCoefficient);
    }
};

}  // namespace Orvel::DataHolders

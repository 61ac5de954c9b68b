/*
 * Starts a mover's blend from no displacement and exposes its speeds, which may not be negative,
 * and its blend weights.
 */
#include "game/movement/MovementBase.h"

#include "engine/core/Transform.h"

namespace Orvel::Actions::Movement {

void MovementBase::OnCreate() {
    transformInterpolater.oldVector = glm::vec3(0.0f);
    // Starting from the node's own rotation keeps the first turn from blending out of the identity
    // rotation.
    transformInterpolater.oldQuaternion = Node().Rotation();
}

void MovementBase::Reflect(engine::Fields& f) {
    f.Field("maxSpeed", maxSpeed, {.min = 0});
    f.Field("speedMultiplier", speedMultiplier, {.min = 0});
    f.Field("transformInterpolater", transformInterpolater);
}

}  // namespace Orvel::Actions::Movement

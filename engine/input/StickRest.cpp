#include "engine/input/StickRest.h"

#include <algorithm>

namespace engine {

namespace {
// Below this squared length a vector counts as zero.
constexpr float ZeroSquared = 1e-10f;
}  // namespace

glm::vec2 StickRest::Held(glm::vec2 deflection, float deadZone) {
    const float squared = glm::dot(deflection, deflection);
    if (squared >= ZeroSquared && squared >= deadZone * deadZone) {
        direction_ = deflection / glm::sqrt(squared);
        return deflection;
    }
    return direction_ * std::min(1.0f, deadZone + CentreMargin);
}

glm::vec2 StickRest::Lifted() {
    direction_ = glm::vec2(0.0f);
    return direction_;
}

}  // namespace engine

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Keeps the camera at a fixed offset from its target, after the frame's moves, without
// smoothing and without turning: the camera keeps its authored orientation.
class SimpleFollowCamera : public engine::Component {
public:
    void SetTarget(engine::Transform* _newTarget);
    const engine::Transform* Target() const { return target.Get(); }

    void OnLateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Transform> target;
    glm::vec3 offset{0.0f};
};

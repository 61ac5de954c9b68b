#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Keeps the camera at a fixed offset from its target, after the frame's moves, without
// smoothing and without turning: the camera keeps its authored orientation.
//
// With `keepHeight` the camera holds the height the target had when it was given: it still
// follows the target across the ground, but a boat ride (its deck lies below the islands), a
// jump or a fall no longer carry the eye toward the ground and back, which looks like a zoom.
class SimpleFollowCamera : public engine::Component {
public:
    void SetTarget(engine::Transform* _newTarget);
    const engine::Transform* Target() const { return target.Get(); }

    void OnLateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Transform> target;
    glm::vec3 offset{0.0f};
    bool keepHeight = false;

    engine::Ref<engine::Transform> _heightOf;  // the target whose height is held
    float _height = 0.0f;
};

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/movement/CharacterControllerMovementBase.h"

namespace engine {
class Transform;
}

// The mover of a computer-driven character. Following, it walks its capsule toward a target
// node every frame, covering a fixed fraction of the remaining offset (the offset is passed
// unnormalised), and calls its listeners in every frame that ends within `reachDistance`.
// With following off it stands under gravity and its owner steers it by calling MoveTo,
// as the route-following controller does. It turns at once toward its way, and switches that
// controller off for a jump onto a boat and back on for the jump off.
class EnemyMovement : public Orvel::Actions::Movement::CharacterControllerMovementBase {
public:
    using TargetReached = engine::Event<engine::Transform&, EnemyMovement&>;

    bool followTarget = true;
    float reachDistance = 1.25f;

    void SetTarget(engine::Ref<engine::Transform> target) { targetTr = target; }
    TargetReached::ListenerId AddTargetReached(TargetReached::Listener listener) {
        return OnTargetReached.Add(std::move(listener));
    }
    void RemoveTargetReached(TargetReached::ListenerId id) { OnTargetReached.Remove(id); }

    void OnUpdate() override;
    void CalculateMovement() override;
    engine::Routine JumpOn(engine::Ref<engine::Transform> boat) override;
    engine::Routine JumpOff() override;
    void Reflect(engine::Fields& f) override;

protected:
    void Rotate(glm::vec3 data) override;

private:
    engine::Ref<engine::Transform> targetTr;
    TargetReached OnTargetReached;
};

#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
}  // namespace engine

// A bomb that is thrown rather than laid: StartThrowing sends it out of its parent, ahead
// along the parent's forward axis, `throwDistance` in `_throwTime` seconds with the height of
// `movementCurve` added to the straight line; where it lands it pushes the bodies of the
// bricks within `radius` away (it recolours nothing), stays hidden for 5 s and comes back to
// its place on the parent, ready again. Scene data binds StartThrowing (a timer, a button).
class Bomber : public engine::Component {
public:
    Bomber() = default;
    explicit Bomber(float throwTime) : _throwTime(throwTime), _canThrow(true) {}

    bool CanThrow() const { return _canThrow; }
    void StartThrowing();
    engine::Routine Throw();

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

protected:
    float _throwTime = 1.0f;
    float throwDistance = 8.0f;
    engine::AnimationCurve movementCurve;
    float radius = 3.0f;
    float bombForce = 8.0f;
    bool _canThrow = true;

private:
    void Blast();

    engine::Ref<engine::Transform> parent;
    glm::vec3 startPos{0.0f};
    engine::Ref<engine::MeshRenderer> _renderer;
    std::vector<engine::Collider*> _blastHits;  // reused, so a blast allocates nothing once warm
};

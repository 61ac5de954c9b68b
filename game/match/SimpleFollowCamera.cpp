/*
 * Puts its node at the target's position plus the offset in each late update; without a target the
 * node stays where it is.
 */
#include "game/match/SimpleFollowCamera.h"

#include "engine/core/Transform.h"

void SimpleFollowCamera::SetTarget(engine::Transform* _newTarget) { target = _newTarget; }

void SimpleFollowCamera::OnLateUpdate() {
    if (!target) return;
    glm::vec3 at = target->Position();
    if (keepHeight) {
        if (_heightOf.Get() != target.Get()) {
            // Sampled once per target; giving the same target again keeps the old height.
            _heightOf = target;
            _height = at.y;
        }
        at.y = _height;
    }
    Node().SetPosition(at + offset);
}

void SimpleFollowCamera::Reflect(engine::Fields& f) {
    f.Field("target", target);
    f.Field("offset", offset);
    f.Field("keepHeight", keepHeight);
}

/*
 * Places its object at the target's position plus a fixed offset in the late update; without a
 * target it stays put.
 */
#include "game/match/SimpleFollowCamera.h"

#include "engine/core/Transform.h"

void SimpleFollowCamera::SetTarget(engine::Transform* _newTarget) { target = _newTarget; }

void SimpleFollowCamera::OnLateUpdate() {
    if (target) Node().SetPosition(target->Position() + offset);
}

void SimpleFollowCamera::Reflect(engine::Fields& f) {
    f.Field("target", target);
    f.Field("offset", offset);
}

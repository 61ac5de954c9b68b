#include "game/bombs/Bomb.h"

#include "engine/core/GameObject.h"
#include "game/characters/PlayerControl.h"
#include "game/match/GameManager.h"

void Bomb::OnStart() {
    _parent = Node().Parent();
    if (GetComponent<PlayerControl>()) isPlayerBomb = true;
    _startPos = Node().LocalPosition();
    _startRot = Node().LocalRotation();
    _canDrop = true;
}

void Bomb::Drop(glm::vec3 pos) {
    if (!_canDrop) return;
    _canDrop = false;
    engine::Transform* top = &Node();
    while (top->Parent()) top = top->Parent();
    const glm::quat r = top->Rotation();
    Node().SetParent(nullptr, true);
    Node().SetPositionAndRotation(pos, r);
    StartRoutine(Boom());
}

engine::Routine Bomb::Boom() {
    float timer = 0.0f;
    while (timer <= _countdown) {
        timer += Time().delta;
        co_await engine::EndOfFrame{};
    }
    Explode();
    StartRoutine(StartCoolDown());
}

void Bomb::Explode() {
    if (isPlayerBomb && GameManager::instance) GameManager::instance->TriggerMediumTaptic();
}

engine::Routine Bomb::StartCoolDown() {
    if (meshObject) meshObject->SetActive(false);
    co_await engine::WaitSeconds{0.2f};
    if (meshObject) meshObject->SetActive(true);
    Node().SetParent(_parent.Get(), true);
    Node().SetLocalPosition(_startPos);
    Node().SetLocalRotation(_startRot);
    float t = 0.0f;
    while (t < _cooldown) {
        t += Time().delta;
        co_await engine::EndOfFrame{};
    }
    SendMessageUpwards("HasBomb", 1);
    _canDrop = true;
}

void Bomb::Reflect(engine::Fields& f) {
    f.Field("_radius", _radius, {.min = 0});
    f.Field("_bombForce", _bombForce, {.min = 0});
    f.Field("_cooldown", _cooldown, {.min = 0});
    f.Field("_countdown", _countdown, {.min = 0});
    f.Field("meshObject", meshObject);
    f.Field("PlayerColor", PlayerColor);
    f.Field("isPlayerBomb", isPlayerBomb);
}

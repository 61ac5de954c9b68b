#include "game/bombs/Bomber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Tags.h"
#include "game/core/VectorMath.h"

namespace {
// Seconds the bomber stays hidden after its blast.
constexpr float HiddenTime = 5.0f;
// Lowers the blast's centre, so bricks beside it are lifted as well as thrown outwards.
constexpr float UpwardsModifier = 3.0f;
}  // namespace

void Bomber::OnStart() {
    parent = Node().Parent();
    startPos = Node().LocalPosition();
    _renderer = GetComponent<engine::MeshRenderer>();
}

void Bomber::StartThrowing() {
    if (!_canThrow) return;
    engine::LogLine("Throwing");
    StartRoutine(Throw());
}

engine::Routine Bomber::Throw() {
    const glm::vec3 d = parent ? parent->Forward() : Node().Forward();
    _canThrow = false;
    Node().SetParent(nullptr, true);
    const glm::vec3 start = Node().Position();
    const glm::vec3 target = start + d * throwDistance;
    float timer = 0.0f;
    while (timer < _throwTime) {
        const float s = timer / _throwTime;
        Node().SetPosition(VectorMath::Lerp(start, target, s) + glm::vec3(0.0f, movementCurve.Evaluate(s), 0.0f));
        timer += Time().delta;
        co_await engine::EndOfFrame{};
    }
    Blast();
    if (_renderer) _renderer->SetEnabled(false);
    co_await engine::WaitSeconds{HiddenTime};
    if (_renderer) _renderer->SetEnabled(true);
    Node().SetParent(parent.Get(), true);
    Node().SetLocalPosition(startPos);
    _canThrow = true;
}

void Bomber::Blast() {
    const glm::vec3 c = Node().Position();
    GetScene().System<engine::PhysicsWorld>().OverlapSphere(c, radius, _blastHits);
    // Whatever else lies in range (the ground, a crate, a character) is passed over, not an
    // end of the walk: the ground alone would otherwise shield every brick behind it.
    for (engine::Collider* hit : _blastHits) {
        engine::LogLine(hit->Owner().Name());
        if (!hit->CompareTag(Tags::Brick)) continue;
        if (auto* body = hit->Owner().GetComponent<engine::Rigidbody>())
            body->AddExplosionForce(bombForce, c, radius, UpwardsModifier, engine::ForceMode::Impulse);
    }
}

void Bomber::Reflect(engine::Fields& f) {
    f.Field("_throwTime", _throwTime);
    f.Field("throwDistance", throwDistance);
    f.Field("movementCurve", movementCurve);
    f.Field("radius", radius, {.min = 0});
    f.Field("bombForce", bombForce, {.min = 0});
    f.Field("_canThrow", _canThrow);
    f.Operation("StartThrowing", [this] { StartThrowing(); });
}

/*
 * Moves one brick between its starting place, a carrier and free physics, and fades its colour.
 * SetStable(true) freezes the body for resting or being carried, and ClearParent, which Explode
 * uses, releases it. ResetParent is the shared way home: Sink, the flight to a world position and
 * a recolouring while inactive all end there. It relies on the parent and local pose stored in
 * OnCreate.
 */
#include "game/bricks/Brick.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameColorValues.h"
#include "game/core/Tags.h"
#include "game/core/VectorMath.h"
#include "game/match/GameManager.h"

namespace {
constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::quat Identity{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void Brick::OnCreate() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        _material = engine::MaterialInstance(renderer);
        ShowColor(White);
    } else {
        engine::LogWarning("Add Renderer");
    }
    _collider = GetComponent<engine::Collider>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _startParent = Node().Parent();
    _startPos = Node().LocalPosition();
    _startRot = Node().LocalRotation();
}

void Brick::ShowColor(const glm::vec4& color) {
    if (_material) _material->SetColor(engine::Material::MainColor, color);
}

void Brick::SetStable(bool isStable) {
    if (isStable) _burst = false;
    if (!_rigidbody) return;
    // A body takes a velocity only while simulated, so it is stopped on both sides of the
    // switch: before it freezes and after it thaws.
    _rigidbody->SetVelocity(glm::vec3(0.0f));
    _rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    _rigidbody->isKinematic = isStable;
    _rigidbody->SetVelocity(glm::vec3(0.0f));
    _rigidbody->SetAngularVelocity(glm::vec3(0.0f));
}

void Brick::ClearParent() {
    Node().SetParent(nullptr, true);
    SetStable(false);
}

// pos is local to the new parent, while the rotation is set in world space to match the parent's.
// With a null parent, pos is a world position and the brick stands unrotated.
void Brick::SetParent(engine::Transform* parent, glm::vec3 pos) {
    SetStable(true);
    Node().SetParent(parent, true);
    Node().SetLocalPosition(pos);
    Node().SetRotation(parent ? parent->Rotation() : Identity);
}

void Brick::ResetParent() {
    SetStable(true);
    _brickGameColor = GameColors::White;
    ShowColor(White);
    Node().SetParent(_startParent.Get(), false);
    Node().SetLocalPosition(_startPos);
    Node().SetLocalRotation(_startRot);
    Node().SetLocalScale(glm::vec3(1.0f));
    // Raised last, so listeners find the brick already in its place.
    OnPlaced.Raise();
}

void Brick::Sink() {
    if (_burst) OnLostToSea.Raise();
    ResetParent();
}

void Brick::SetColor(GameColors newGameColor) {
    if (newGameColor == GameColors::Gray) _isCollectible = false;
    _brickGameColor = newGameColor;
    // Two fades at once would both write the colour every frame. The new one starts from the
    // colour shown at that moment, so there is no jump.
    StopRoutine(_colorFade);
    // An inactive brick does not fade but goes home, which also turns the colour just stored back
    // to White.
    if (Owner().ActiveInHierarchy())
        _colorFade = StartRoutine(ChangeColorOverTime());
    else
        ResetParent();
}

engine::Routine Brick::ChangeColorOverTime() {
    if (!_material) co_return;
    const glm::vec4 target = GameColorValues::Of(_brickGameColor);
    const glm::vec4 start = _material->Color();
    float timer = 0.0f;
    // Runs one step past the end so that t reaches 1: with 0.5 s and frames of 0.2 s, t is 0.4,
    // 0.8, then 1.2 clamped to 1.
    while (timer <= colorChangeTime) {
        timer += Time().delta;
        // A fade authored to take no time shows the target at once.
        const float t = colorChangeTime > 0.0f ? VectorMath::Clamp01(timer / colorChangeTime) : 1.0f;
        ShowColor(start * (1.0f - t) + target * t);  // exactly the target at t = 1
        co_await engine::EndOfFrame{};
    }
}

void Brick::Explode(glm::vec3 explosionCenter, float explosionForce, float radius, GameColors bombColor) {
    // Detaching thaws the body so it can take the push, and waking the brick must precede
    // SetColor, which would send an inactive one home.
    ClearParent();
    Owner().SetActive(true);
    // Points at the blast and is negated below: with the blast at the origin, the brick at (3, 0,
    // 0) and a force of 10, the velocity gained is (10, 0, 0), whatever the mass. Distance does
    // not weaken it.
    const glm::vec3 direction = VectorMath::Normalize(explosionCenter - Node().Position());
    if (_rigidbody) _rigidbody->AddForce(-direction * explosionForce, engine::ForceMode::VelocityChange);
    SetColor(bombColor);
}

void Brick::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(Tags::Sea)) Sink();
}

engine::Routine Brick::MoveTo(glm::vec3 pos, glm::quat rot, float moveTime) {
    // The routine runs on another component; the brick may be gone by a later step.
    engine::Ref<Brick> self(this);
    const glm::vec3 startPos = Node().Position();
    const glm::quat startRot = Node().Rotation();
    float time = 0.0f;
    // Read before the brick is detached, since the old parent's name decides about the taptic.
    const engine::Transform* parent = Node().Parent();
    if (parent && parent->Owner().Name().find("Player") != std::string::npos && GameManager::instance)
        GameManager::instance->TriggerLightTaptic();
    Node().SetParent(nullptr, true);
    while (time < moveTime) {
        time += Time().delta;
        Node().SetPosition(VectorMath::Lerp(startPos, pos, time / moveTime));
        Node().SetRotation(VectorMath::Lerp(startRot, rot, time / moveTime));
        co_await engine::EndOfFrame{};
        if (!self) co_return;
    }
    // The brick does not stay at pos: on arrival it goes to its starting place, at once if
    // moveTime is zero.
    ResetParent();
}

engine::Routine Brick::MoveTo(engine::Ref<engine::Transform> target, glm::vec3 position, float moveTime) {
    engine::Ref<Brick> self(this);
    SetStable(true);
    if (!target) co_return;
    Node().SetParent(target.Get(), true);
    // Taken in the target's space, so the brick glides relative to the target and keeps up while
    // it moves.
    const glm::vec3 startPos = target->InverseTransformPoint(Node().Position());
    const glm::quat startRot = Node().Rotation();
    float time = 0.0f;
    while (time < moveTime) {
        time += Time().delta;
        const float t = time / moveTime;
        Node().SetLocalPosition(VectorMath::Lerp(startPos, position, t));
        Node().SetLocalRotation(VectorMath::Lerp(startRot, Identity, t));
        co_await engine::EndOfFrame{};
        if (!self || !target) co_return;
    }
}

void Brick::Reflect(engine::Fields& f) {
    f.Field("_brickGameColor", _brickGameColor);
    f.Field("colorChangeTime", colorChangeTime, {.min = 0});
    f.Field("_isCollectible", _isCollectible);
    f.Operation("ResetParent", [this] { ResetParent(); });
}

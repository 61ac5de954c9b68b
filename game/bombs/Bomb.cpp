/*
 * Runs a carried bomb through one repeating cycle: laid, burning, blast, hidden, back on its
 * parent and recharging. Drop starts the Boom routine, which burns down, calls Explode and then
 * hands over to StartCoolDown. _canDrop is the lock on that cycle: it closes in Drop and opens
 * again once the recharge is over, so two countdowns never overlap. OnStart has to come first,
 * since it records the parent and the local pose the bomb returns to.
 */
#include "game/bombs/Bomb.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIImage.h"
#include "game/bombs/GradientContainer.h"
#include "game/core/GameSounds.h"
#include "game/characters/PlayerControl.h"
#include "game/core/GameColorValues.h"
#include "game/core/IExplosible.h"
#include "game/match/GameManager.h"
#include "game/match/SimpleFollowCamera.h"

namespace {
// Ring pulses per countdown, evenly spaced from its start.
constexpr int RingPulses = 3;
// The gauge is drawn see-through in the owner's colour.
constexpr float GaugeAlpha = 0.75f;
// Seconds the bomb is gone between its blast and its return to the character.
constexpr float VanishTime = 0.2f;
// Fuse ticks per countdown, the first as it is laid.
constexpr int TicksPerCountdown = 6;
}  // namespace

void Bomb::OnStart() {
    _parent = Node().Parent();
    // Only switches the flag on, so a bomb marked as the player's in its data stays so without a
    // PlayerControl beside it.
    if (GetComponent<PlayerControl>()) isPlayerBomb = true;
    _startPos = Node().LocalPosition();
    _startRot = Node().LocalRotation();
    _canDrop = true;
    _collider = GetComponent<engine::Collider>();
    _renderer = meshObject ? meshObject->GetComponent<engine::MeshRenderer>() : nullptr;
    _mat = engine::MaterialInstance(_renderer.Get());
    if (_mat) _mat->SetColor(engine::Material::MainColor, GameColorValues::Of(PlayerColor));
    // With a 2 s countdown this is 0.67 s, so prepareFx sets bursts at 0, 0.67 and 1.33 s, and
    // none falls on the blast itself.
    ringFXrate = _countdown / RingPulses;
    prepareFx();
}

void Bomb::prepareFx() {
    if (_ring) {
        _ring->duration = _countdown;
        _ring->bursts.clear();
        for (int k = 0; k < RingPulses; ++k) _ring->bursts.push_back({static_cast<float>(k) * ringFXrate, 1});
    }
    if (!_ringGradients || _ringGradients->Gradients.empty()) return;
    const auto color = static_cast<size_t>(PlayerColor);
    const auto& rings = _ringGradients->Gradients;
    // A colour index past the end of the ring list falls back to its first entry; the splash keeps
    // the colour it has instead.
    if (_ring) _ring->colorOverLifetime = color < rings.size() ? rings[color] : rings[0];
    if (_splash && _splashGradients && color < _splashGradients->Gradients.size())
        _splash->colorOverLifetime = _splashGradients->Gradients[color];
    const glm::vec4 gauge(glm::vec3(GameColorValues::Of(PlayerColor)), GaugeAlpha);
    if (inner) inner->color = gauge;
    if (outer) outer->color = gauge;
    ShowGauge(false);
}

void Bomb::ShowGauge(bool shown) {
    if (inner) inner->Owner().SetActive(shown);
    if (outer) outer->Owner().SetActive(shown);
}

void Bomb::Drop(glm::vec3 pos) {
    if (!_canDrop) return;
    _canDrop = false;
    // The root's rotation must be read before the bomb is detached: afterwards the bomb would be
    // its own root and this walk would end at once.
    engine::Transform* top = &Node();
    while (top->Parent()) top = top->Parent();
    const glm::quat r = top->Rotation();
    Node().SetParent(nullptr, true);
    Node().SetPositionAndRotation(pos, r);
    if (_collider) _collider->SetEnabled(true);
    StartRoutine(Boom());
}

engine::Routine Bomb::Boom() {
    for (const auto& effect : wick)
        if (effect) effect->Play();
    float timer = 0.0f;
    if (inner) inner->fillAmount = 0.0f;
    ShowGauge(true);
    if (_ring) _ring->Play();
    // The fuse ticks with the ring's pulses, and faster in its last third.
    int ticks = 0;
    GameSounds::PlayAt(*this, "tick", Node().Position());
    while (timer <= _countdown) {
        timer += Time().delta;
        // Counts the ticks due so far: 1.4 s into a 2 s countdown, 1.4 / 2 * 6 = 4.2 gives 4. A
        // long frame that passes several ticks plays one, and the upper bound keeps the last step,
        // where the timer has passed the countdown, silent.
        const int due = _countdown > 0.0f ? static_cast<int>(timer / _countdown * TicksPerCountdown) : 0;
        if (due > ticks && due < TicksPerCountdown) {
            ticks = due;
            GameSounds::PlayAt(*this, "tick", Node().Position(), due >= TicksPerCountdown * 2 / 3 ? 1.25f : 1.0f);
        }
        // A countdown authored as zero shows a full gauge at once.
        if (inner) inner->fillAmount = _countdown > 0.0f ? timer / _countdown : 1.0f;
        co_await engine::EndOfFrame{};
    }
    for (const auto& effect : wick)
        if (effect) effect->Stop();
    // The blast goes first, while the bomb still stands where it burned; the cool-down then takes
    // it away.
    Explode();
    ShowGauge(false);
    StartRoutine(StartCoolDown());
}

void Bomb::Explode() {
    if (isPlayerBomb && GameManager::instance) GameManager::instance->TriggerMediumTaptic();
    if (_splash) _splash->Play();
    for (const auto& effect : blastFX)
        if (effect) effect->Play();
    const glm::vec3 c = Node().Position();
    ShakeCamera(c);
    GameSounds::PlayAt(*this, "blast", c);
    GetScene().System<engine::PhysicsWorld>().OverlapSphere(c, _radius, _blastHits);
    // Every collider in range counts on its own: an object with two is blown apart twice.
    for (engine::Collider* hit : _blastHits)
        if (auto* target = hit->Owner().GetComponent<IExplosible>()) target->Explode(c, _bombForce, _radius, PlayerColor);
}

void Bomb::ShakeCamera(glm::vec3 blast) const {
    // The picture shakes hardest for a blast at the player's feet and not at all from afar.
    constexpr float strongest = 0.32f, reach = 24.0f;
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!camera) return;
    const auto* follow = camera->GetComponent<SimpleFollowCamera>();
    // Without a follow camera or a target the blast stands in for the player, so the distance is
    // zero and the shake is at full strength.
    const glm::vec3 player = follow && follow->Target() ? follow->Target()->Position() : blast;
    const float near = std::clamp(1.0f - glm::distance(player, blast) / reach, 0.0f, 1.0f);
    // Squaring makes the shake fade quickly: at 12 units near is 0.5 and the strength 0.32 * 0.25
    // = 0.08; from 24 units on it is zero.
    camera->Shake(strongest * near * near);
}

engine::Routine Bomb::StartCoolDown() {
    if (_collider) _collider->SetEnabled(false);
    if (meshObject) meshObject->SetActive(false);
    co_await engine::WaitSeconds{VanishTime};
    if (meshObject) meshObject->SetActive(true);
    Node().SetParent(_parent.Get(), true);
    // The stored pose is relative to the parent, so it is written after the parent is back.
    Node().SetLocalPosition(_startPos);
    Node().SetLocalRotation(_startRot);
    float t = 0.0f;
    // A cooldown of zero skips the loop, so nothing is divided by zero and the bomb is ready
    // straight after its return.
    while (t < _cooldown) {
        t += Time().delta;
        if (_mat) _mat->SetFloat(engine::Material::FillAmount, t / _cooldown);
        co_await engine::EndOfFrame{};
    }
    // The message climbs the hierarchy, so it has to follow the return to the parent; a detached
    // bomb would have no character above it.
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
    f.Field("_ring", _ring);
    f.Field("_splash", _splash);
    f.Field("wick", wick);
    f.Field("blastFX", blastFX);
    f.Field("_ringGradients", _ringGradients);
    f.Field("_splashGradients", _splashGradients);
    f.Field("inner", inner);
    f.Field("outer", outer);
    f.Field("isPlayerBomb", isPlayerBomb);
}

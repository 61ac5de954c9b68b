/*
 * Carries a character through its fall check, its hit reaction and the jumps between stage and
 * boat. Creation looks up the animator, brick stack and bomb, and later calls skip whichever of
 * them is absent. The jumps are routines that move the node frame by frame: JumpOn stops the
 * character and parents it to the boat, JumpOff frees it, starts it again and advances its stage
 * before raising OnStageChange.
 */
#include "game/characters/CharacterBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/BrickCollecter.h"
#include "game/core/GameSounds.h"
#include "game/core/VectorMath.h"
#include "game/match/GameLoopManager.h"

void CharacterBase::OnCreate() {
    _animator = GetComponent<engine::Animator>();
    _collector = GetComponent<BrickCollecter>();
    _bomb = GetComponentInChildren<Bomb>();
    // The stack passes this reference on to a boat when it delivers a brick.
    if (_collector) _collector->_character = this;
}

void CharacterBase::SetSpeed(float value) {
    if (_animator) _animator->SetFloat("Speed", value);
}

void CharacterBase::Trigger(std::string_view name) {
    if (_animator) _animator->SetTrigger(name);
}

void CharacterBase::EnableCharacter() { SetSpeed(0.0f); }
void CharacterBase::DisableCharacter() { SetSpeed(0.0f); }

void CharacterBase::OnUpdate() {
    if (Node().Position().y <= 0.0f) CharacterDied();
}

void CharacterBase::CharacterDied() {
    // The sea's surface is at height 0, where the fall check catches the character.
    const glm::vec3 p = Node().Position();
    const glm::vec3 entry(p.x, 0.0f, p.z);
    if (splashFX) {
        splashFX->Node().SetParent(nullptr, true);
        splashFX->Node().SetPosition(entry);
        splashFX->Play();
    }
    GameSounds::PlayAt(*this, "splash", entry);
    if (_manager) _manager->CharacterDead(*this);
    DisableCharacter();
    Owner().SetActive(false);
}

void CharacterBase::PlayStepFX(int index) {
    // The step events are authored with the effects; an index outside them plays nothing.
    if (index < 0 || index >= static_cast<int>(stepFX.size())) return;
    if (stepFX[index]) stepFX[index]->Play();
}

void CharacterBase::DropAnimation() { Trigger("PutDown"); }

void CharacterBase::DropDown() {
    if (!_bomb) return;
    // CanDrop is asked before Drop, so the count rests on the bomb's state before the call.
    if (_bomb->CanDrop()) ++bombs;
    _bomb->Drop(Node().Position() + Node().Forward());
}

void CharacterBase::HasBomb(int hasBomb) {
    if (_animator) _animator->SetBool("HasBomb", hasBomb != 0);
}

void CharacterBase::HitReact() {
    // A second hit during the animation may find the character already stopped; the flag left by
    // the first still earns the comeback.
    const bool playing = IsPlaying() || _stoppedByHit;
    Trigger("GetHit");
    DisableCharacter();
    // Set last, because an override of DisableCharacter may clear the flag.
    _stoppedByHit = playing;
}

void CharacterBase::EndHitReact() {
    if (_stoppedByHit) EnableCharacter();
}

void CharacterBase::OnGameEnd(bool isWin) { DisableCharacter(); }

engine::Routine CharacterBase::JumpOn(engine::Ref<engine::Transform> boat) {
    // A put-down still pending could otherwise play later and drop a bomb through its animation
    // event.
    if (_animator) _animator->ResetTrigger("PutDown");
    isNearBoat = false;
    DisableCharacter();
    SetSpeed(0.0f);
    Trigger("JumpTo");
    if (!boat) co_return;
    float animTime = 0.0f;
    const glm::vec3 targetPos = boat->Position() + boat->Up() * 0.5f;
    const glm::vec3 currentPos = Node().Position();
    Node().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // With a JumpTime of 0.5, 0.125 seconds in is a quarter of the way; a JumpTime of 0 skips the
    // loop, so nothing divides by zero.
    while (animTime < JumpTime) {
        Node().SetPosition(VectorMath::Lerp(currentPos, targetPos, animTime / JumpTime));
        animTime += Time().delta;
        co_await engine::EndOfFrame{};
    }
    // The boat may have gone while the jump waited between frames.
    if (boat) Node().SetParent(boat.Get(), true);
    co_await engine::WaitSeconds{0.5f};
}

engine::Routine CharacterBase::JumpOff(engine::Ref<engine::Transform> target) {
    Trigger("JumpTo");
    // Detached before the start position is read, so the boat's own motion no longer carries the
    // character during the glide.
    Node().SetParent(nullptr, true);
    if (target) {
        float animTime = 0.0f;
        const glm::vec3 currentPos = Node().Position();
        const glm::vec3 targetPos = target->Position();
        const glm::quat currRot = Node().Rotation();
        const glm::quat targetRotation = target->Rotation();
        while (animTime < JumpTime) {
            const float t = animTime / JumpTime;
            Node().SetPositionAndRotation(VectorMath::Lerp(currentPos, targetPos, t),
                                          VectorMath::Lerp(currRot, targetRotation, t));
            animTime += Time().delta;
            co_await engine::EndOfFrame{};
        }
    }
    if (_animator) _animator->ResetTrigger("PutDown");
    EnableCharacter();
    // A landing without a boat trip still advances the stage but counts no sail.
    if (onBoatTrip) {
        onBoatTrip = false;
        ++sails;
    }
    // Raised after the increment, so listeners read the new stage.
    ++stageID;
    OnStageChange.Raise(*this);
    isNearBoat = false;
}

void CharacterBase::Reflect(engine::Fields& f) {
    f.Field("stepFX", stepFX);
    f.Field("splashFX", splashFX);
    f.Field("isNearBoat", isNearBoat);
    f.Field("JumpTime", JumpTime, {.min = 0});
    f.Operation("EnableCharacter", [this] { EnableCharacter(); });
    f.Operation("DisableCharacter", [this] { DisableCharacter(); });
    f.Operation("EndHitReact", [this] { EndHitReact(); });
    f.Operation("DropDown", [this] { DropDown(); });
    f.Operation("PlayStepFX", [this](int index) { PlayStepFX(index); });
    f.Operation("HasBomb", [this](int hasBomb) { HasBomb(hasBomb); });
}

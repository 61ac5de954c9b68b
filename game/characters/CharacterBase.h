#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/match/CharacterEvent.h"

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine
class BrickCollecter;
class Bomb;
class GameLoopManager;

// What makes a scene object a character of the race, the player's or an opponent's: its
// stage, its brick stack, bomb and animator; enabling and disabling as a whole; the hit and
// end-of-match reactions; death at height 0; and the jumps onto a finished boat and off it at
// the next stage, after which it raises OnStageChange.
//
// The put-down animation's drop moment calls DropDown, the run's footsteps PlayStepFX and the
// end of the hit animation EndHitReact, as events of the authored animations.
class CharacterBase : public engine::Component {
public:
    int stageID = 0;
    engine::Ref<GameLoopManager> _manager;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<BrickCollecter> _collector;
    engine::Ref<Bomb> _bomb;
    std::vector<engine::Ref<engine::ParticleSystem>> stepFX;
    // Played where the character falls into the sea; it is left behind in the scene, since
    // the fallen character's object goes inactive.
    engine::Ref<engine::ParticleSystem> splashFX;
    CharacterEvent OnStageChange;
    bool isNearBoat = false;  // while true, letting go of the stick drops no bomb
    float JumpTime = 0.5f;    // seconds of the jump onto a boat and of the jump off it
    // Set by a boat from the moment its owner starts to jump on until it has jumped off: a
    // character rides one boat at a time.
    bool onBoatTrip = false;
    int sails = 0;  // boat trips finished; a landing that ends a trip counts one
    int bombs = 0;  // bombs dropped

    virtual void EnableCharacter();
    virtual void DisableCharacter();
    virtual void HitReact();
    // The end of the hit animation: back in play, unless something other than the hit (the
    // match loop, a boat trip, a pause key) had stopped the character or has since.
    void EndHitReact();
    virtual void OnGameEnd(bool isWin);
    virtual engine::Routine JumpOn(engine::Ref<engine::Transform> boat);
    virtual engine::Routine JumpOff(engine::Ref<engine::Transform> target);

    void PlayStepFX(int index);
    void DropAnimation();
    void DropDown();
    void HasBomb(int hasBomb);
    void CharacterDied();

    void OnCreate() override;
    // The fall check: a character at height 0 or below dies.
    void OnUpdate() override;
    void Reflect(engine::Fields& f) override;

protected:
    // Whether the character is in play; the hit reaction asks it before it stops the character.
    virtual bool IsPlaying() const { return false; }
    // Enabling and disabling for any other reason drop a pending comeback from a hit.
    bool _stoppedByHit = false;

    void SetSpeed(float value);
    void Trigger(std::string_view name);
};

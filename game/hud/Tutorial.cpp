/*
 * Leads the player through the prompts by watching the match. OnStart decides whether to show at
 * all; then OnLateUpdate gathers a fresh Progress, lets Next judge the current step and calls Show
 * when it moves on. Show with Step::Done ends in Finish, which saves that the tutorial was seen.
 * The arrow is aimed anew at what Guidance finds, so it follows a target that changes.
 */
#include "game/hud/Tutorial.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/bricks/BrickCollecter.h"
#include "game/characters/CharacterBase.h"
#include "game/core/Messages.h"
#include "game/hud/Guidance.h"
#include "game/match/GameLoopManager.h"
#include "game/match/LevelManager.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace {

// Over the thing a prompt names, bobbing so the eye finds it.
constexpr float PointerHeight = 2.4f;
constexpr float PointerBob = 0.35f;

Message PromptOf(Tutorial::Step step) {
    switch (step) {
        case Tutorial::Step::Walk: return Message::TutorialWalk;
        case Tutorial::Step::Bomb: return Message::TutorialBomb;
        case Tutorial::Step::Collect: return Message::TutorialCollect;
        case Tutorial::Step::Carry: return Message::TutorialCarry;
        default: return Message::TutorialSail;
    }
}

}  // namespace

// Moves one step at most, by adding 1 to the enum value, so the order of Step is the order of the
// prompts and Done must come right after Sail.
Tutorial::Step Tutorial::Next(Step step, const Progress& p) {
    bool done = false;
    switch (step) {
        case Step::Walk: done = p.walked > 0.0f; break;
        case Step::Bomb: done = p.bombs > 0; break;
        // Placed pieces count too: a player who has already unloaded everything carries 0 but has
        // clearly collected.
        case Step::Collect: done = p.carried > 0 || p.placed > 0; break;
        case Step::Carry: done = p.placed > 0; break;
        case Step::Sail: done = p.sailing; break;
        case Step::Done: return Step::Done;
    }
    return done ? static_cast<Step>(static_cast<int>(step) + 1) : step;
}

void Tutorial::OnStart() {
    const engine::Services* services = GetScene().Provided<engine::Services>();
    const bool firstLevel = LevelManager::instance && LevelManager::instance->levelIndex == 1;
    const bool shown = services && services->store.GetInt(ShownKey, 0) != 0;
    // A forced showing skips both the level and the save, but not the need for a drawn scene.
    // Without services nothing is known to be saved, so level 1 shows it.
    showing_ = GetScene().Settings().drawn && (forced_ || (firstLevel && !shown));
    if (!_guidance) _guidance = GetScene().FindComponent<Guidance>();
    if (!_loop) _loop = GetScene().FindComponent<GameLoopManager>();
    if (showing_)
        Show(Step::Walk);
    else {
        if (promptText) promptText->Owner().SetActive(false);
        if (pointer) pointer->Owner().SetActive(false);
    }
}

void Tutorial::Show(Step step) {
    step_ = step;
    shownFor_ = 0.0f;
    if (step == Step::Done) {
        Finish();
        return;
    }
    if (promptText) {
        promptText->SetText(Text(PromptOf(step)));
        promptText->Owner().SetActive(true);
    }
}

// The only place that writes ShownKey, so a match left halfway saves nothing.
void Tutorial::Finish() {
    showing_ = false;
    forced_ = false;
    if (engine::Services* services = GetScene().Provided<engine::Services>()) services->store.SetInt(ShownKey, 1);
    if (promptText) promptText->Owner().SetActive(false);
    if (pointer) pointer->Owner().SetActive(false);
}

void Tutorial::OnLateUpdate() {
    if (!showing_ || !_guidance) return;
    CharacterBase* player = _guidance->Player();
    if (!player) return;
    const glm::vec3 at = player->Node().Position();
    // Height is ignored and boat trips add nothing. last_ still follows the boat, so landing does
    // not count the whole crossing as one step; hasLast_ does the same for the first frame.
    if (hasLast_ && !player->onBoatTrip) walked_ += glm::length(glm::vec2(at.x - last_.x, at.z - last_.z));
    last_ = at;
    hasLast_ = true;

    Progress progress;
    // Below the threshold it reports 0, since Next takes anything above 0 as walked: 2.9 of 3.0
    // units is still 0.
    progress.walked = walked_ >= walkDistance ? walked_ : 0.0f;
    progress.bombs = player->bombs;
    progress.carried = player->_collector ? player->_collector->BrickCount() : 0;
    if (_loop)
        for (const auto& stage : _loop->stages)
            if (stage)
                for (const auto& boat : stage->Boats())
                    if (boat) progress.placed += boat->PiecesPlaced(static_cast<int>(GameColors::Red));
    // sails keeps the step done after a trip that ended before the prompt's least time was up.
    progress.sailing = player->onBoatTrip || player->sails > 0;

    shownFor_ += Time().delta;
    // Show resets shownFor_, so steps done early still pass one by one, each after its own 1.2 s
    // by default.
    if (shownFor_ >= minPromptSeconds) {
        const Step next = Next(step_, progress);
        if (next != step_) Show(next);
        if (!showing_) return;
    }

    // The arrow over what the prompt names.
    engine::Transform* target = nullptr;
    switch (step_) {
        case Step::Bomb: target = _guidance->NearestBricks(); break;
        case Step::Collect:
            // With no loose brick to pick up, the arrow goes back to the target of the Bomb step.
            target = _guidance->NearestLooseBrick() ? _guidance->NearestLooseBrick() : _guidance->NearestBricks();
            break;
        case Step::Carry:
        case Step::Sail:
            if (Boat* boat = _guidance->TargetBoat()) target = boat->Preview() ? &boat->Preview()->Node() : &boat->Node();
            break;
        default: break;
    }
    if (!pointer) return;
    if (pointer->worldFollow.Get() != target) pointer->Follow(target);
    pointer->pointAt = target;
    // Swings between 2.05 and 2.75 above the target, about once every 1.26 s.
    pointer->worldOffset = {0.0f, PointerHeight + PointerBob * std::sin(static_cast<float>(Time().time) * 5.0f), 0.0f};
    pointer->Owner().SetActive(target != nullptr);
}

void Tutorial::Reflect(engine::Fields& f) {
    f.Field("promptText", promptText);
    f.Field("pointer", pointer);
    f.Field("_guidance", _guidance);
    f.Field("walkDistance", walkDistance, {.min = 0});
    f.Field("minPromptSeconds", minPromptSeconds, {.min = 0});
}

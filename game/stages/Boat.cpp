/*
 * Builds a boat from delivered bricks and sails its model with a rider aboard. A delivery runs
 * from AddBrickToBoat through ConstructBrick to Complete, while a trip without bricks goes through
 * ShowManual; both set `_owner` before MoveBoat starts, which takes its rider from there and quits
 * without one. Building progress has no counter of its own: it is read from which pieces of the
 * model are active, and Counts caches that reading. `isConstructing` and `_owner` keep manual
 * trips off a boat that is being built or is taken.
 */
#include "game/stages/Boat.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCollecter.h"
#include "game/characters/CharacterBase.h"
#include "game/core/FloatText.h"
#include "game/core/GameSounds.h"
#include "game/core/VectorMath.h"

void Boat::OnStart() {
    engine::Transform* group0 = Group(0);
    // The index of the last brick slot, not a count: with 6 children the slots are 0 to 4 and the
    // finishing piece is 5, so this is 4 and SlotCount gives 5. Without a group 0 it is -2, which
    // makes IsComplete false and PlacedCount 0.
    _boatBricksCount = group0 ? static_cast<int>(group0->Children().size()) - 2 : -2;
    counts_.at = 0;  // the slot count changed
}

engine::Transform* Boat::Group(int colorIndex) const {
    if (!boatObject || colorIndex < 0 || colorIndex >= static_cast<int>(boatObject->Children().size())) return nullptr;
    return boatObject->Children()[colorIndex];
}

engine::Routine Boat::AddBrickToBoat(engine::Ref<Brick> brick, engine::Ref<CharacterBase> character) {
    if (!brick || !boatObject) co_return;
    isConstructing = true;
    const int c = static_cast<int>(brick->BrickGameColor());
    // By index, so groups below the deliverer's lose their piece at once and those above it
    // after the brick has landed.
    for (int i = 0; i < static_cast<int>(boatObject->Children().size()); ++i) {
        engine::Transform& g = *boatObject->Children()[i];
        if (i == c) {
            // If the slots are full but the boat is still free, the first hidden child is the
            // finishing piece: the next brick flies there, and the completion test below runs
            // again.
            if (engine::Transform* slot = FirstChild(g, false)) {
                co_await StartRoutine(ConstructBrick(brick, slot));
                if (boatObject) GameSounds::PlayAt(*this, "deliver", boatObject->Position());
            }
            if (IsComplete(g)) Complete(g, character);
        } else if (engine::Transform* shown = FirstChild(g, true)) {
            shown->Owner().SetActive(false);
        }
    }
    // Cleared after Complete has set the owner, so a departing boat goes from building to owned
    // with no gap in which CanSailManual would accept it.
    isConstructing = false;
}

bool Boat::IsComplete(const engine::Transform& group) const {
    const auto& pieces = group.Children();
    // Bricks go to the first hidden slot, so the last slot is filled only when those before it are
    // shown. The size check also covers the finishing piece at +1, which Complete indexes without
    // a check.
    return _boatBricksCount >= 0 && _boatBricksCount + 1 < static_cast<int>(pieces.size()) &&
           pieces[_boatBricksCount]->Owner().ActiveSelf();
}

void Boat::Complete(engine::Transform& group, engine::Ref<CharacterBase> character) {
    // A last brick that lands after its deliverer has left (on another boat, or by the match
    // loop's trip) builds the group but sails no one: the boat stays free, and the colour's
    // next delivery completes it again.
    if (character && !CanCarry(*character)) return;
    engine::LogLine("sailing");
    group.Children()[_boatBricksCount + 1]->Owner().SetActive(true);
    if (auto* animator = group.Owner().GetComponent<engine::Animator>()) animator->SetTrigger("Sail");
    _owner = character;
    if (boatPreview) boatPreview->SetActive(false);
    ToTheEnd();
}

engine::Routine Boat::ConstructBrick(engine::Ref<Brick> brick, engine::Ref<engine::Transform> target) {
    if (!brick || !target) co_return;
    co_await StartRoutine(brick->MoveTo(target->Position(), target->Rotation(), brickConstructionTime));
    // The piece may have gone while the brick was in flight. Until it is shown below, its slot
    // still counts as empty.
    if (!target) co_return;
    target->Owner().SetActive(true);
    if (_constructParticle) {
        _constructParticle->Node().SetPosition(target->Position() + glm::vec3(0.0f, 0.5f, 0.0f));
        _constructParticle->Play();
    }
}

engine::Transform* Boat::FirstChild(const engine::Transform& group, bool active) {
    for (engine::Transform* child : group.Children())
        if (child->Owner().ActiveInHierarchy() == active) return child;
    return nullptr;
}

int Boat::ActiveChildCount(const engine::Transform& ts) {
    int count = 0;
    for (const engine::Transform* child : ts.Children()) count += child->Owner().ActiveInHierarchy();
    return count;
}

int Boat::PlacedCount(const engine::Transform& group) const {
    const auto& pieces = group.Children();
    int count = 0;
    // The slot count comes from group 0, so the second bound protects a group with fewer children.
    for (int i = 0; i < SlotCount() && i < static_cast<int>(pieces.size()); ++i) count += pieces[i]->Owner().ActiveInHierarchy();
    return count;
}

const Boat::PieceCounts& Boat::Counts() const {
    const uint64_t now = engine::GameObject::ActivityClock();
    // The counts stay valid while the activity clock stands still; one miss refills all three
    // colours.
    if (counts_.at != now) {
        for (int k = 0; k < 3; ++k) {
            const engine::Transform* group = Group(k);
            counts_.placed[k] = group ? PlacedCount(*group) : 0;
            counts_.shown[k] = group ? ActiveChildCount(*group) : 0;
        }
        counts_.at = now;
    }
    return counts_;
}

int Boat::PiecesPlaced(int colorIndex) const {
    if (colorIndex >= 0 && colorIndex < 3) return Counts().placed[colorIndex];
    const engine::Transform* group = Group(colorIndex);
    return group ? PlacedCount(*group) : 0;
}

// With 5, 2 and 1 pieces shown, colour 0 scores 5 - 3 = 2 and colour 2 scores 1 - 7 = -6. An index
// outside 0 to 2 owns nothing, so the pieces all count against it.
int Boat::GetSuccessRate(int _playerColorIndex) const {
    int own = 0, others = 0;
    for (int k = 0; k < 3; ++k) (k == _playerColorIndex ? own : others) += Counts().shown[k];
    return own - others;
}

void Boat::ToTheEnd() {
    if (boatPreview) boatPreview->SetActive(false);
    for (const auto& border : borders)
        if (border) border->SetEnabled(false);
    StartRoutine(MoveBoat());
}

bool Boat::CanCarry(const CharacterBase& character) const {
    return !character.onBoatTrip && (_stageID < 0 || character.stageID == _stageID);
}

bool Boat::CanSailManual(const CharacterBase& character) const {
    return !_owner && !isConstructing && CanCarry(character);
}

engine::Routine Boat::MoveBoat() {
    // The rider is fixed at departure: whatever happens to `_owner` meanwhile, only the
    // character that jumped on jumps off, and only once.
    engine::Ref<CharacterBase> rider = _owner;
    if (!rider || !boatObject || rider->onBoatTrip) co_return;
    // Raised before the first wait, so CanCarry refuses this character any other trip while it is
    // still jumping aboard.
    rider->onBoatTrip = true;
    co_await StartRoutine(rider->JumpOn(boatObject));
    if (boatObject) GameSounds::PlayAt(*this, "sail", boatObject->Position());
    for (const auto& object : fx)
        if (object) object->SetActive(true);
    // The start pose is read after the jump, so the sail begins from where the model is then.
    const glm::vec3 startPos = boatObject->Position();
    const glm::quat startRot = boatObject->Rotation();
    const glm::vec3 endPos = endPoint ? endPoint->Position() : startPos;
    const glm::quat endRot = endPoint ? endPoint->Rotation() : startRot;
    float timer = 0.0f;
    while (timer <= _boatTransitionTime) {
        // A sail authored to take no time arrives at once.
        const float t = _boatTransitionTime > 0.0f ? timer / _boatTransitionTime : 1.0f;
        _sailProgress = std::min(t, 1.0f);
        boatObject->SetPosition(VectorMath::Lerp(startPos, endPos, t));
        if (t > 0.75f) {
            // Maps the last quarter of the sail to a full turn: t = 0.875 gives 0.5, halfway
            // between the two rotations.
            boatObject->SetRotation(VectorMath::Lerp(startRot, endRot, (t - 0.75f) * 4.0f));
            engine::LogLine("rotation t:" + FloatText(t * 0.1f));
        }
        timer += Time().delta;
        co_await engine::EndOfFrame{};
    }
    _sailProgress = 1.0f;
    if (rider) co_await StartRoutine(rider->JumpOff(endPointPlayer));
    _sailProgress = -1.0f;
    SetEnabled(false);
}

engine::Routine Boat::MoveManual(engine::Ref<CharacterBase> character) {
    co_await engine::WaitSeconds{3.0f};
    // Checked at departure: in those 3 s the character may have left on its own boat, or the
    // boat may have been built or taken meanwhile.
    if (!character || !CanSailManual(*character)) co_return;
    // No wait lies between the check and taking ownership, so of two routines waiting for the same
    // boat the second finds an owner and gives up.
    ShowManual(*character);
    co_await StartRoutine(MoveBoat());
}

bool Boat::SailManual(engine::Ref<CharacterBase> character) {
    if (!character || !CanSailManual(*character)) return false;
    ShowManual(*character);
    StartRoutine(MoveBoat());
    return true;
}

void Boat::ShowManual(CharacterBase& character) {
    _owner = &character;
    // Without a collector the colour is -1, which matches no group, so the pieces of all three are
    // hidden.
    const int c = character._collector ? static_cast<int>(character._collector->PlayerGameColor()) : -1;
    for (int k = 0; k < 3; ++k)
        if (engine::Transform* group = Group(k))
            for (engine::Transform* child : group->Children()) child->Owner().SetActive(k == c);
}

void Boat::Reflect(engine::Fields& f) {
    f.Field("_ownerColor", _ownerColor);
    f.Field("boatObject", boatObject);
    // Zero is a valid time, handled in MoveBoat; a negative one would skip its loop and leave the
    // model at the shore.
    f.Field("_boatTransitionTime", _boatTransitionTime, {.min = 0});
    f.Field("_constructParticle", _constructParticle);
    f.Field("endPoint", endPoint);
    f.Field("endPointPlayer", endPointPlayer);
    f.Field("boatPreview", boatPreview);
    f.Field("dock", dock);
    f.Field("fx", fx);
    f.Field("brickConstructionTime", brickConstructionTime, {.min = 0});
    f.Field("borders", borders);
}

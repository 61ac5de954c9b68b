#include "game/bricks/BrickCollecter.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/RealBrick.h"
#include "game/characters/CharacterBase.h"
#include "game/core/GameColorValues.h"
#include "game/core/GameSounds.h"
#include "game/match/GameManager.h"
#include "game/stages/Boat.h"

namespace {
// Seconds a picked brick takes to glide onto the stack.
constexpr float PickupGlideTime = 0.25f;
// How far from the stack the scattered bricks' blast points lie, in every direction.
constexpr float ScatterDistance = 5.0f;
constexpr float PickupPitchStep = 0.06f;
constexpr float MaxPickupPitch = 2.2f;
}  // namespace

int BrickCollecter::BrickCount() const {
    return _brickContainer ? static_cast<int>(_brickContainer->Children().size()) : 0;
}

void BrickCollecter::OnStart() {
    if (Bomb* bomb = GetComponentInChildren<Bomb>()) bomb->PlayerColor = playerGameColor;
    characterSkin = GetComponentInChildren<engine::SkinnedMeshRenderer>();
    if (characterSkin) characterSkin->material.SetColor(GameColorValues::Of(playerGameColor));
}

void BrickCollecter::OnTriggerEnter(engine::Collider& other) {
    const engine::Transform& node = other.Node();
    if (_brickContainer && (&node == _brickContainer.Get() || node.IsChildOf(*_brickContainer))) return;
    RealBrick* brick = other.Owner().GetComponent<RealBrick>();
    if (!brick || !brick->IsCollectible()) return;
    const GameColors color = brick->BrickGameColor();
    if (color == playerGameColor || color == GameColors::Gray) StartRoutine(AddBrickToPlayer(brick));
}

engine::Routine BrickCollecter::AddBrickToPlayer(engine::Ref<Brick> newBrick) {
    if (isPlayer && GameManager::instance) GameManager::instance->TriggerLightTaptic();
    const int index = BrickCount();
    // Higher with every brick on the stack, so its height can be heard.
    if (isPlayer) GameSounds::Play(*this, "pickup", std::min(MaxPickupPitch, 1.0f + PickupPitchStep * static_cast<float>(index)));
    // The glide's first step, which runs at once, already puts the brick on the container,
    // so a second pickup in the same physics step gets the next index.
    co_await StartRoutine(
        newBrick->MoveTo(_brickContainer, glm::vec3(0.0f, 0.0f, static_cast<float>(index) * _brickOffset), PickupGlideTime));
    if (!newBrick) co_return;
    newBrick->Owner().SetActive(true);
    newBrick->SetColor(playerGameColor);
}

void BrickCollecter::OnTriggerStay(engine::Collider& other) {
    Boat* boat = other.Owner().GetComponent<Boat>();
    if (!boat || boat->Owner() || boat->IsConstructing() || BrickCount() == 0) return;
    Brick* top = _brickContainer->Children().back()->Owner().GetComponent<Brick>();
    if (!top) return;
    top->SetColor(playerGameColor);
    StartRoutine(boat->AddBrickToBoat(top, _character));
}

void BrickCollecter::Explode(glm::vec3 explosionCenter, float explosionForce, float radius, GameColors bombColor) {
    if (isPlayer && GameManager::instance) GameManager::instance->TriggerMediumTaptic();
    if (bombColor == playerGameColor) return;
    if (_brickContainer) {
        // Each brick leaves the container as it is thrown, so the children are copied first.
        const std::vector<engine::Transform*> stacked = _brickContainer->Children();
        const glm::vec3 stackPosition = Node().Position();
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
            if (Brick* brick = (*it)->Owner().GetComponent<Brick>())
                brick->Explode(stackPosition + ScatterDistance * Rand().OnUnitSphere(), explosionForce, 2.0f * radius,
                               GameColors::Gray);
    }
    if (auto* character = GetComponent<CharacterBase>()) character->HitReact();
}

void BrickCollecter::Reflect(engine::Fields& f) {
    f.Field("_brickContainer", _brickContainer);
    f.Field("playerGameColor", playerGameColor);
    f.Field("_brickOffset", _brickOffset, {.min = 0});
}

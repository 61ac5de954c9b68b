#include "game/ai/CollectBricks.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/AgentControl.h"
#include "game/ai/StandartEnemy.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCollecter.h"
#include "game/core/VectorMath.h"

namespace {
// Seconds of standing still at a listed brick after which it counts as out of reach.
constexpr float GiveUpSeconds = 1.0f;
// Moving less than this in a tick is standing still.
constexpr float StillDistance = 0.01f;

bool IsCarriedBy(const Brick& brick, const BrickCollecter& collecter) {
    const engine::Transform* container = collecter.BrickContainer();
    return container && brick.Node().IsChildOf(*container);
}
}  // namespace

CollectBricks::CollectBricks(StandartEnemy& enemy, engine::Ref<engine::NavMeshAgent> agent,
                             engine::Ref<BrickCollecter> collecter, float searchRadius)
    : _collecter(std::move(collecter)), _agent(std::move(agent)), _enemy(enemy), _searchRadius(searchRadius) {
    // Room for a burst crate's bricks and what lies around, so a search allocates nothing.
    _found.reserve(64);
}

int CollectBricks::BrickCount() const { return static_cast<int>(_enemy.targetBricks.size()); }

void CollectBricks::OnEnter() {
    Completed = false;
    _worked = nullptr;
    GetNearestBricks();
    if (!_enemy.targetBricks.empty())
        AgentControl::Switch(_agent, true);
    else
        Completed = true;
}

void CollectBricks::GetNearestBricks() {
    if (!_collecter) return;
    _enemy.GetScene().System<engine::PhysicsWorld>().OverlapSphere(_enemy.Node().Position(), _searchRadius, _found);
    std::vector<engine::Ref<Brick>>& targets = _enemy.targetBricks;
    for (engine::Collider* collider : _found) {
        Brick* brick = collider->Owner().GetComponent<Brick>();
        if (!brick || IsCarriedBy(*brick, *_collecter)) continue;
        if (std::find(targets.begin(), targets.end(), brick) != targets.end()) continue;
        const GameColors color = brick->BrickGameColor();
        if (color == GameColors::Gray || color == _collecter->PlayerGameColor()) targets.emplace_back(brick);
    }
}

void CollectBricks::Tick() {
    if (Completed) return;
    std::vector<engine::Ref<Brick>>& targets = _enemy.targetBricks;
    if (targets.empty()) {
        Completed = true;
        return;
    }
    Brick* b = targets.back().Get();
    // A brick that no longer exists is as good as gone.
    if (!b || !_collecter) {
        targets.pop_back();
        return;
    }
    if (b->BrickGameColor() != _collecter->PlayerGameColor()) {
        targets.pop_back();
        return;
    }
    if (!IsCarriedBy(*b, *_collecter) && b->IsCollectible() && !CannotReach(*b)) {
        // The same destination again would only ask for the same path again.
        const glm::vec3 at = b->Node().Position();
        if (_agent && !(_agent->Destination() && VectorMath::Equal(*_agent->Destination(), at)))
            _agent->SetDestination(at);
        return;
    }
    targets.pop_back();
}

bool CollectBricks::CannotReach(Brick& brick) {
    const glm::vec3 position = _enemy.Node().Position();
    const bool still = glm::distance(position, _lastPosition) < StillDistance;
    _lastPosition = position;
    if (_worked != &brick || !still) {
        _worked = &brick;
        _standing = 0.0f;
        return false;
    }
    _standing += _enemy.Time().delta;
    return _standing >= GiveUpSeconds;
}

void CollectBricks::OnExit() {
    // Formatted in place: leaving the state allocates nothing.
    constexpr std::string_view prefix = "Remained brick:";
    char line[prefix.size() + 12];
    std::ranges::copy(prefix, line);
    const auto end = std::to_chars(line + prefix.size(), line + sizeof line, BrickCount()).ptr;
    engine::LogLine(std::string_view(line, end));
    AgentControl::Switch(_agent, false);
}

#include "game/stages/Stage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/core/VectorMath.h"
#include "game/stages/Boat.h"

namespace {
// The walkable area of the navigation mesh.
constexpr int WalkableAreaMask = 1;
}  // namespace

void Stage::OnCreate() { CreateGrid(); }

void Stage::CreateGrid() {
    gridPoints.assign(static_cast<size_t>(std::max(0, gridSizeX * gridSizeZ)), glm::vec3(0.0f));
    if (gridPoints.empty()) return;
    glm::vec3 extents(0.0f);
    // Without a collider the extents stay zero and the points all fall on the node's position.
    if (_col) extents = _col->WorldBounds().Size() * 0.5f;
    const float ex = extents.x, ez = extents.z;
    const glm::vec3 p = Node().Position();
    // Cell width: a half extent of 3 with 3 cells gives 2, so the centres lie at -2, 0 and 2 from
    // the node.
    const float cx = 2.0f * ex / gridSizeX;
    const float cz = 2.0f * ez / gridSizeZ;
    for (int i = 0; i < gridSizeX; ++i)
        for (int j = 0; j < gridSizeZ; ++j)
            gridPoints[i * gridSizeZ + j] =
                glm::vec3(p.x - (ex - cx * 0.5f) + cx * i, p.y, p.z - (ez - cz * 0.5f) + cz * j);
}

std::vector<int> Stage::GetIndicesExlude() const {
    std::vector<int> indices;
    // The last index starts at -1, so the first draw excludes nothing.
    for (int i = 0; i < GridSize(); ++i)
        if (i != lastRandomGridIndex) indices.push_back(i);
    return indices;
}

glm::vec3 Stage::GetRandomGridPoint() {
    const std::vector<int> c = GetIndicesExlude();
    // A one-point grid has nothing else to offer: it gives its point again.
    if (c.empty()) return gridPoints.empty() ? Node().Position() : gridPoints[0];
    const int r = Rand().Range(0, static_cast<int>(c.size()));
    lastRandomGridIndex = c[r];
    return gridPoints[lastRandomGridIndex];
}

glm::vec3 Stage::randomPointOnStage() {
    const glm::vec2 u = Rand().InsideUnitCircle();
    const glm::vec3 d = VectorMath::Normalize(glm::vec3(u.x, 0.0f, u.y));
    const float r = Rand().Range(10.0f, 15.0f);
    return Node().Position() + d * r;
}

glm::vec3 Stage::GetPointOnStage(glm::vec3 position, float radius) const {
    if (radius == 0.0f) radius = searchRadius;
    engine::NavMeshHit hit;
    if (engine::NavMesh* nav = GetScene().FindSystem<engine::NavMesh>())
        nav->SamplePosition(position, hit, radius, WalkableAreaMask);
    else
        hit.position = position;
    return hit.position;
}

engine::Transform* Stage::GetBoatWSuccess(int _playerColorIndex) const {
    // A boat that belongs to someone takes no more bricks: a character sent there would wait
    // for good. It is chosen only when every boat has an owner.
    const bool anyFree = std::any_of(_boats.begin(), _boats.end(), [](const auto& boat) { return boat && !boat->Owner(); });
    Boat* best = nullptr;
    int bestScore = 0;
    for (const auto& boat : _boats) {
        if (!boat || (anyFree && boat->Owner())) continue;
        const int score = boat->GetSuccessRate(_playerColorIndex);
        if (!best || score >= bestScore) {
            best = boat.Get();
            bestScore = score;
        }
    }
    return best ? &best->Node() : nullptr;
}

Boat* Stage::GetEmptyBoat() const {
    for (const auto& boat : _boats)
        if (boat && !boat->Owner()) return boat.Get();
    return nullptr;
}

void Stage::Reflect(engine::Fields& f) {
    f.Field("_boats", _boats);
    f.Field("searchRadius", searchRadius, {.min = 0});
    // A crate stands on every grid point; far more than an island can show would only use up
    // memory (and the product of the two sizes must fit an int).
    f.Field("gridSizeX", gridSizeX, {.min = 1, .max = MaxGridSize});
    f.Field("gridSizeZ", gridSizeZ, {.min = 1, .max = MaxGridSize});
    f.Field("_col", _col);
}

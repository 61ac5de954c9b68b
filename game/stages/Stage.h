#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class Boat;

// One island of the level: lays a grid of points over the island on creation (the match loop
// places characters and crates on it), holds the boats at its shore, and answers the
// opponents' queries for destinations and boats.
class Stage : public engine::Component {
public:
    static constexpr int MaxGridSize = 32;

    int GridSize() const { return gridSizeX * gridSizeZ; }
    // The grid itself, not a copy. Point (i, j), i along x and j along z, is at i * GridSizeZ + j.
    const std::vector<glm::vec3>& GridPoints() const { return gridPoints; }
    int GridSizeX() const { return gridSizeX; }
    int GridSizeZ() const { return gridSizeZ; }

    // Cell centres of a gridSizeX x gridSizeZ grid over the collider's bounds in x and z,
    // centred on this node and at its height.
    void CreateGrid();
    // A random grid point, never the one returned by the call before.
    glm::vec3 GetRandomGridPoint();
    // The node of the boat with the best score for the colour, the last of equal best, among
    // the boats without an owner (among all when every one has one).
    engine::Transform* GetBoatWSuccess(int _playerColorIndex) const;
    // 10 to 15 units from the node in a random horizontal direction, at its height.
    glm::vec3 randomPointOnStage();
    // The navigation mesh's nearest point within radius (searchRadius when radius is 0).
    glm::vec3 GetPointOnStage(glm::vec3 position, float radius) const;
    // The first boat without an owner, in authored order; none when all have one.
    Boat* GetEmptyBoat() const;
    const std::vector<engine::Ref<Boat>>& Boats() const { return _boats; }

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    std::vector<int> GetIndicesExlude() const;

    std::vector<engine::Ref<Boat>> _boats;
    float searchRadius = 10.0f;
    int gridSizeX = 3;
    int gridSizeZ = 2;
    engine::Ref<engine::Collider> _col;
    std::vector<glm::vec3> gridPoints;
    int lastRandomGridIndex = -1;
};

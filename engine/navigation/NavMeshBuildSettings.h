#pragma once
#include <glm/glm.hpp>

namespace engine {

// How the navigation mesh is voxelised and for which agent it is shaped. Lengths in world
// units, the slope in degrees.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
};

// How far around a point the mesh is searched for the ground under someone standing there:
// an agent's height up and down, and sideways past the margin the mesh keeps from edges.
inline glm::vec3 StandingReach(const NavMeshBuildSettings& s) {
    const float side = 2.0f * (s.agentRadius + s.cellSize);
    return {side, s.agentHeight, side};
}

}  // namespace engine

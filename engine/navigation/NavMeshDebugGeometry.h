#pragma once
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace engine {

// The navigation mesh as the renderer's debug view draws it, in world space: the walkable
// surface as triangles (three points each) and the polygons' outlines as segments (two
// points each).
struct NavMeshDebugGeometry {
    std::vector<glm::vec3> triangles;
    std::vector<glm::vec3> outlines;
};

NavMeshDebugGeometry DebugGeometryOf(const dtNavMesh& mesh);

}  // namespace engine

#pragma once
#include <unordered_map>

#include <glm/glm.hpp>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace engine {

// The connected pieces of a mesh, one region per island, so that "the nearest point one can
// reach" is the nearest point of one's own region; Detour's partial paths only guess at it.
class NavMeshRegions {
public:
    explicit NavMeshRegions(const dtNavMesh& mesh);

    // -1 for a polygon the mesh does not have.
    int RegionOf(dtPolyRef polygon) const;

    // The point of the region nearest to `point` in a straight line, searched as far from
    // `point` as the mesh is large; 0 when there is none that near.
    dtPolyRef Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, int region, glm::vec3 point,
                      glm::vec3& nearest) const;

private:
    std::unordered_map<dtPolyRef, int> regionOf_;
    glm::vec3 size_{0.0f};  // of the mesh's bounds
};

}  // namespace engine

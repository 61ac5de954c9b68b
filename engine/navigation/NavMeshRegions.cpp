/*
 * Splits a mesh into connected regions and answers nearest-point queries within one of them. The
 * constructor gathers the polygons and bounds of every tile, then floods along the links to number
 * the regions from 0. Nearest relies on both results: the bounds set how far it searches, and the
 * region numbers filter what Detour finds there.
 */
#include "engine/navigation/NavMeshRegions.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

NavMeshRegions::NavMeshRegions(const dtNavMesh& mesh) {
    std::vector<dtPolyRef> all;
    // Starts inside out, so the first tile's bounds replace both corners.
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        low = glm::min(low, glm::vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
        high = glm::max(high, glm::vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) all.push_back(base | static_cast<dtPolyRef>(i));
    }
    // Without polygons the corners may still be inside out, so the size stays zero.
    if (!all.empty()) size_ = high - low;
    // Flood each unvisited polygon's piece through the links between polygons.
    int regions = 0;
    std::vector<dtPolyRef> open;
    for (dtPolyRef seed : all) {
        if (regionOf_.contains(seed)) continue;
        const int region = regions++;
        regionOf_[seed] = region;
        open.assign(1, seed);
        while (!open.empty()) {
            const dtPolyRef ref = open.back();
            open.pop_back();
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
            for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const dtPolyRef next = tile->links[k].ref;
                // A polygon gets its region when it is pushed, not when it is popped, so one
                // reached from several neighbours enters the list once and the flood ends even
                // where links form loops.
                if (next && regionOf_.emplace(next, region).second) open.push_back(next);
            }
        }
    }
}

int NavMeshRegions::RegionOf(dtPolyRef polygon) const {
    auto it = regionOf_.find(polygon);
    return it == regionOf_.end() ? -1 : it->second;
}

dtPolyRef NavMeshRegions::Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, int region,
                                  glm::vec3 point, glm::vec3& nearest) const {
    // Keeps its best across calls to process, since Detour may hand over the polygons in several
    // batches.
    struct InRegion final : dtPolyQuery {
        const NavMeshRegions& regions;
        const dtNavMeshQuery& query;
        int region;
        glm::vec3 point;
        dtPolyRef best = 0;
        glm::vec3 bestPoint{0.0f};
        float bestDistance = std::numeric_limits<float>::infinity();

        InRegion(const NavMeshRegions& r, const dtNavMeshQuery& q, int region, glm::vec3 p)
            : regions(r), query(q), region(region), point(p) {}
        void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
            for (int i = 0; i < count; ++i) {
                if (regions.RegionOf(refs[i]) != region) continue;
                glm::vec3 closest;
                if (dtStatusFailed(query.closestPointOnPoly(refs[i], &point.x, &closest.x, nullptr))) continue;
                const glm::vec3 d = closest - point;
                const float distance = glm::dot(d, d);
                // Squared distances are enough for comparing; on a tie the polygon found first
                // stays.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = refs[i];
                    bestPoint = closest;
                }
            }
        }
    } search(*this, query, region, point);
    // Half extents of the search box, equal on all axes: a mesh of 40 x 5 x 30 is searched 41
    // units each way from the point.
    const glm::vec3 reach(std::max({size_.x, size_.y, size_.z}) + 1.0f);
    query.queryPolygons(&point.x, &reach.x, &filter, &search);
    // When nothing is found the caller's point is left as it was, so the returned reference has to
    // be checked first.
    if (search.best) nearest = search.bestPoint;
    return search.best;
}

}  // namespace engine

/*
 * Keeps a scene's Detour mesh with the query, regions and crowd built on it, and answers
 * nearest-point and path requests from them. Rebuild makes these parts in order and leaves either
 * the full set or none, so the other methods test one pointer before they start. Agents and
 * obstacles are listed by Add and Remove whether or not a crowd exists, and Rebuild joins those
 * listed to the new crowd. Update steps that crowd.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCrowd.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshRegions.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWalkable.h"

namespace engine {

namespace {

// The size of the query's search node pool; a path search that uses it up returns a partial path.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
// Detour's spatial lookups need finite bounds; no level comes near this size.
constexpr float kFarthest = 1e4f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Detour's polygon flags have 16 bits, hence the cut. A polygon passes if it shares at least one
// bit with the mask: 5 admits flags 1 and 4, -1 admits any flag, and 0 admits nothing.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

}  // namespace

NavMesh::NavMesh(Scene& scene) : scene_(scene) {}

NavMesh::~NavMesh() = default;

// A scene without a surface builds no mesh on load.
void NavMesh::OnSceneLoaded() {
    if (scene_.FindComponent<NavMeshSurface>()) Rebuild();
}

bool NavMesh::Rebuild() {
    // Agents and obstacles leave while the old crowd still exists.
    if (crowd_) {
        for (const Ref<NavMeshAgent>& agent : agents_)
            if (agent) crowd_->Leave(*agent);
        for (const Ref<NavMeshObstacle>& obstacle : obstacles_)
            if (obstacle) crowd_->Leave(*obstacle);
    }
    // Taken down in the reverse of the order they are built in; the query, for one, holds a
    // pointer to the mesh.
    crowd_.reset();
    regions_.reset();
    query_.reset();
    mesh_.reset();

    const NavMeshSurface* surface = scene_.FindComponent<NavMeshSurface>();
    // Kept after the build, because CalculatePath takes its search reach from the same settings.
    settings_ = surface ? surface->Settings() : NavMeshBuildSettings{};
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    for (const NavMeshWalkable* walkable : scene_.FindComponents<NavMeshWalkable>())
        if (walkable->Enabled()) walkable->AppendTriangles(vertices, indices);
    mesh_ = BuildDetourMesh(settings_, vertices, indices);
    if (!mesh_) return false;

    query_.reset(dtAllocNavMeshQuery());
    regions_ = std::make_unique<NavMeshRegions>(*mesh_);
    if (query_ && !dtStatusFailed(query_->init(mesh_.get(), kQueryNodes)))
        crowd_ = NavMeshCrowd::Create(*mesh_, *regions_, settings_);
    // A failed query allocation, a failed init and a failed crowd all end here with crowd_ null.
    // The rest is dropped too, so no half-built set is left.
    if (!crowd_) {
        LogWarning("navigation: out of memory for the mesh's queries");
        regions_.reset();
        query_.reset();
        mesh_.reset();
        return false;
    }
    for (const Ref<NavMeshObstacle>& obstacle : obstacles_)
        if (obstacle) crowd_->Join(*obstacle);
    for (const Ref<NavMeshAgent>& agent : agents_)
        if (agent) crowd_->Join(*agent);
    return true;
}

bool NavMesh::SamplePosition(glm::vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    hit.position = source;
    // The negated test also refuses a NaN distance. An infinite one is allowed, as the reach below
    // is capped.
    if (!query_ || !Finite(source) || !(maxDistance >= 0)) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    // These are half sizes of a box around the source. With a distance of 2 its corners lie about
    // 3.46 away, so a point found there is turned down by the distance check below.
    const glm::vec3 reach(std::min(maxDistance, kFarthest));
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&source.x, &reach.x, &filter, &ref, nearest);
    if (!ref) return false;
    const glm::vec3 point(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::distance(source, point);
    // The search box reaches further along its diagonals than the sphere asked for.
    if (distance > maxDistance) return false;
    hit = NavMeshHit{true, point, distance};
    return true;
}

// True only for a path that reaches the goal. A partial path returns false but still fills `path`,
// so callers that can use one have to look at its status.
bool NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path) const {
    path.status = NavMeshPathStatus::Invalid;
    path.corners.clear();
    if (!query_ || !Finite(from) || !Finite(to)) return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    const glm::vec3 reach = StandingReach(settings_);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(&from.x, &reach.x, &filter, &startRef, start);
    query_->findNearestPoly(&to.x, &reach.x, &filter, &endRef, end);
    if (!startRef || !endRef) return false;

    const int region = regions_->RegionOf(startRef);
    bool partial = false;
    // The goal lies in another region than the start, so the nearest point to it in the start's
    // region takes its place. Otherwise the search could visit everything it can reach before
    // giving up.
    if (regions_->RegionOf(endRef) != region) {
        glm::vec3 nearest;
        endRef = regions_->Nearest(*query_, filter, region, glm::vec3(end[0], end[1], end[2]), nearest);
        if (!endRef) return false;
        std::copy(&nearest.x, &nearest.x + 3, end);
        partial = true;
    }

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // A search that ran out of room stops short; it ends where its last polygon comes
    // nearest to the goal.
    if (dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef) {
        // Also reached when the path has more than kMaxPathPolys polygons: the list then stops
        // early and its last entry is not endRef.
        query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
        partial = true;
    }

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    query_->findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr, &cornerCount, kMaxCorners);
    // Corners are packed as x, y, z, so corner 2 is at 6, 7 and 8.
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return !partial;
}

NavMeshDebugGeometry NavMesh::DebugGeometry() const { return mesh_ ? DebugGeometryOf(*mesh_) : NavMeshDebugGeometry{}; }

void NavMesh::Update(float dt) {
    // A dt of zero leaves the crowd as it is.
    if (crowd_ && dt > 0) crowd_->Step(dt, agents_, obstacles_);
}

void NavMesh::MeasureCrowd(bool on) {
    if (crowd_) crowd_->MeasureUpdates(on);
}

double NavMesh::MeasuredCrowdSeconds() const { return crowd_ ? crowd_->MeasuredSeconds() : 0.0; }

// Without a crowd the agent is just listed, and the next successful Rebuild joins it.
void NavMesh::Add(NavMeshAgent& agent) {
    agents_.emplace_back(&agent);
    if (crowd_) crowd_->Join(agent);
}

void NavMesh::Remove(NavMeshAgent& agent) {
    if (crowd_) crowd_->Leave(agent);
    // Also clears out references whose agent is already gone.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a.Get() == &agent; });
}

void NavMesh::Add(NavMeshObstacle& obstacle) {
    obstacles_.emplace_back(&obstacle);
    if (crowd_) crowd_->Join(obstacle);
}

void NavMesh::Remove(NavMeshObstacle& obstacle) {
    if (crowd_) crowd_->Leave(obstacle);
    std::erase_if(obstacles_, [&](const Ref<NavMeshObstacle>& o) { return !o || o.Get() == &obstacle; });
}

}  // namespace engine

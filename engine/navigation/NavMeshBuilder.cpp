/*
 * Turns walkable triangles into a single-tile Detour mesh. It checks the input and the grid size,
 * looks for kept data under a key hashed from the input, and otherwise runs Recast from voxels
 * through regions and contours to polygons, then stores the result and hands it to Detour. Each
 * Recast step reads what the one before it left, so their order is fixed; a failing step logs a
 * warning and ends the build without a mesh.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshCache.h"

namespace engine {

namespace {

// Gives each Recast object its own free function, so an early return from the build releases
// whatever was allocated so far.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// A heightfield column costs memory on the phone whether or not anything stands in it.
constexpr long kMaxCells = 4'000'000;

DetourPtr<dtNavMesh> Fail(const std::string& why) {
    LogWarning("navigation mesh not built: " + why);
    return nullptr;
}

rcConfig ConfigFor(const NavMeshBuildSettings& s) {
    // Zeroed because KeyOf hashes the whole struct: a field not set here, such as borderSize,
    // would otherwise change the key from run to run.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
    // costs some ground rather than admitting places the agent does not fit. A radius of 0.5 at
    // cell size 0.2 is 2.5 and becomes 3 cells, or 0.6 units.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells: specks under about 2.5 m² are dropped, small ones merged.
    cfg.minRegionArea = 8 * 8;
    // At the default cell size of 0.2, 400 cells cover 16 square units; the area shrinks or grows
    // with the cell size.
    cfg.mergeRegionArea = 20 * 20;
    // dtCreateNavMeshData refuses polygons with more vertices than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// Bump when a step of the build below changes what it makes from the same input, so that
// meshes kept from before are not taken for the new build's.
constexpr std::uint32_t kBuildVersion = 1;

std::uint64_t KeyOf(const NavMeshBuildSettings& s, const rcConfig& cfg, std::span<const glm::vec3> vertices,
                    std::span<const int> indices) {
    // The settings are hashed besides cfg because rounding hides differences: radii 0.45 and 0.5
    // both become 3 cells, yet the exact radius is stored in the mesh.
    const float settings[] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                              s.agentMaxSlope};
    Fnv1a key;
    key.AddValues(std::span<const std::uint32_t>(&kBuildVersion, 1));
    key.AddValues(std::span<const float>(settings));
    key.AddValues(std::span<const rcConfig>(&cfg, 1));
    key.AddValues(vertices);
    key.AddValues(indices);
    return key.Value();
}

// The mesh over a copy of the data, or none when Detour refuses it.
DetourPtr<dtNavMesh> MeshOver(std::span<const unsigned char> bytes) {
    // Comes from dtAlloc because DT_TILE_FREE_DATA makes the mesh release it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, bytes.data(), bytes.size());
    DetourPtr<dtNavMesh> mesh(dtAllocNavMesh());
    // The mesh takes ownership of the data.
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
        // With no mesh or a failed init, the data still belongs to this function.
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace

DetourPtr<dtNavMesh> BuildDetourMesh(const NavMeshBuildSettings& settings, std::span<const glm::vec3> vertices,
                                     std::span<const int> indices) {
    // Tested before ConfigFor, which divides by both and casts the results to int.
    if (settings.cellSize <= 0 || settings.cellHeight <= 0) return Fail("cell size and height must be positive");
    const int triangleCount = static_cast<int>(indices.size() / 3);
    if (vertices.empty() || triangleCount == 0) return Fail("nothing walkable in the scene");

    rcContext ctx(false);
    rcConfig cfg = ConfigFor(settings);
    // glm::vec3 is three floats in a row, so the array reads as the flat x, y, z list Recast
    // takes.
    const float* verts = &vertices[0].x;
    const int vertCount = static_cast<int>(vertices.size());
    rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
    // Recast rounds the tops of spans up to whole cells; a floor at an exact number of cells
    // above the bottom would round a full cell high from float error alone.
    cfg.bmin[1] += cfg.ch * 0.01f;
    // Counted in doubles first: the grid of a vast or broken placement would overflow Recast's
    // ints and come out negative.
    const double columns = std::ceil((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    // The limit equals 2000 by 2000 cells, or 400 by 400 units at the default cell size.
    const double rows = std::ceil((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    if (!std::isfinite(columns * rows) || columns * rows > static_cast<double>(kMaxCells))
        return Fail("the cell size is too small for the size of the level");
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long>(cfg.width) * cfg.height > kMaxCells)
        return Fail("the cell size is too small for the size of the level");
    // Taken once the bounds and grid size are in cfg, so they count toward the key.
    const std::uint64_t key = KeyOf(settings, cfg, vertices, indices);
    // Kept data that Detour refuses is no failure: the full build runs and writes its result under
    // the same key.
    if (const std::vector<unsigned char> kept = ReadCachedNavMesh(key); !kept.empty())
        if (DetourPtr<dtNavMesh> mesh = MeshOver(kept)) return mesh;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("out of memory for the heightfield");

    // Triangles start as unwalkable and the next call marks those flat enough. Steep ones are
    // still rasterised, so they take up space without being walked on.
    std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, indices.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, indices.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb))
        return Fail("rasterising failed");

    // The order matters: this filter makes low obstacles within climbing height walkable, and
    // would undo the ledge filter's work if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open))
        return Fail("out of memory for the compact heightfield");
    // Nothing below reads the voxels, so their memory is given back before the remaining steps
    // allocate theirs.
    solid.reset();
    // Erosion comes first so that regions form only where the agent's centre may stand;
    // rcBuildRegions then needs the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open) || !rcBuildDistanceField(&ctx, *open) ||
        !rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail("building regions failed");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("tracing contours failed");
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return Fail("building polygons failed");
    // Erosion by 3 cells of 0.2 takes 0.6 units off each side, so a walkway about 1.2 wide or
    // narrower leaves no polygons.
    if (polys->npolys == 0) return Fail("no walkable surface is wide enough for the agent");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail("building the height detail failed");

    // Replaces Recast's area number with the engine's and sets the flag that query filters test; a
    // polygon without flags would be found by no query.
    for (int i = 0; i < polys->npolys; ++i) {
        if (polys->areas[i] != RC_WALKABLE_AREA) continue;
        polys->areas[i] = kWalkableArea;
        polys->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up the box lookups behind findNearestPoly.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Vertex indices in a tile are 16 bits wide, which limits how many vertices it can hold.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail("the mesh has too many vertices for one tile");
    // Stored before init, which writes polygon links into this same buffer and takes it over.
    WriteCachedNavMesh(key, {data, static_cast<std::size_t>(dataSize)});
    DetourPtr<dtNavMesh> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return Fail("out of memory for the mesh");
    }
    // The mesh takes ownership of the data.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("Detour rejected the mesh data");
    }
    return mesh;
}

}  // namespace engine

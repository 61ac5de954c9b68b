/*
 * Flattens a Detour mesh into plain point lists for drawing: DebugGeometryOf walks the tile slots,
 * and AppendTile adds the detail triangles and outline of each ground polygon to one shared
 * result.
 */
#include "engine/navigation/NavMeshDebugGeometry.h"

#include <recastnavigation/DetourNavMesh.h>

namespace engine {

namespace {
glm::vec3 At(const float* v) { return {v[0], v[1], v[2]}; }

void AppendTile(const dtMeshTile& tile, NavMeshDebugGeometry& out) {
    for (int i = 0; i < tile.header->polyCount; ++i) {
        const dtPoly& poly = tile.polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        // The height detail follows the ground more closely than the polygon itself.
        const dtPolyDetail& detail = tile.detailMeshes[i];
        for (int t = 0; t < detail.triCount; ++t) {
            const unsigned char* tri = &tile.detailTris[(detail.triBase + t) * 4];
            for (int k = 0; k < 3; ++k) {
                // A detail index below vertCount is one of the polygon's own corners; higher ones
                // continue into the tile's detail vertices. With vertCount 4 and vertBase 10,
                // index 5 reads detail vertex 10 + 5 - 4 = 11.
                const float* v = tri[k] < poly.vertCount
                                     ? &tile.verts[poly.verts[tri[k]] * 3]
                                     : &tile.detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                out.triangles.push_back(At(v));
            }
        }
        for (int k = 0; k < poly.vertCount; ++k) {
            out.outlines.push_back(At(&tile.verts[poly.verts[k] * 3]));
            // The modulo joins the last corner back to the first.
            out.outlines.push_back(At(&tile.verts[poly.verts[(k + 1) % poly.vertCount] * 3]));
        }
    }
}
}  // namespace

NavMeshDebugGeometry DebugGeometryOf(const dtNavMesh& mesh) {
    NavMeshDebugGeometry out;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // A slot without a header holds no tile.
        if (tile && tile->header) AppendTile(*tile, out);
    }
    return out;
}

}  // namespace engine

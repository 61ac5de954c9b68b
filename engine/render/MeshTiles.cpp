/*
 * Cuts a mesh into tiles on a grid seen from above, and later picks the index runs that a part of
 * the screen needs. CutIntoTiles reorders the index list so that each tile is one unbroken run.
 * TileRects then gives one screen rectangle per tile in the same order, and TilesIn pairs the two
 * lists by position.
 */
#include "engine/render/MeshTiles.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CutIntoTiles(Mesh& mesh, int across) {
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const Vertex& v : mesh.vertices) {
        lo = glm::min(lo, glm::vec2(v.position.x, v.position.z));
        hi = glm::max(hi, glm::vec2(v.position.x, v.position.z));
    }
    const size_t triangles = mesh.indices.size() / 3;
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(across * across));
    for (size_t t = 0; t < triangles; ++t) {
        glm::vec3 middle(0.0f);
        for (int k = 0; k < 3; ++k) middle += mesh.vertices[mesh.indices[3 * t + k]].position / 3.0f;
        // The lower bound on the extent avoids a division by zero when the mesh has no width along
        // x or z.
        const glm::vec2 at = (glm::vec2(middle.x, middle.z) - lo) / glm::max(hi - lo, glm::vec2(1e-6f));
        // With 4 tiles across, 0.6 of the way gives 2.4 and so column 2; the far edge gives 4 and
        // is clamped to 3.
        const glm::ivec2 cell = glm::clamp(glm::ivec2(at * static_cast<float>(across)), glm::ivec2(0), glm::ivec2(across - 1));
        std::vector<uint32_t>& into = cells[static_cast<size_t>(cell.y * across + cell.x)];
        into.insert(into.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                    mesh.indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
    }
    mesh.indices.clear();
    mesh.tiles.clear();
    for (const std::vector<uint32_t>& cell : cells) {
        if (cell.empty()) continue;
        // `first` is the list's length before this cell's indices are appended below, so the order
        // matters.
        MeshTile tile{.indices = {static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(cell.size())},
                      .min = glm::vec3(INFINITY),
                      .max = glm::vec3(-INFINITY)};
        // Triangles were sorted by their middles, so the box is taken from their corners and may
        // reach past the grid cell.
        for (uint32_t i : cell) {
            tile.min = glm::min(tile.min, mesh.vertices[i].position);
            tile.max = glm::max(tile.max, mesh.vertices[i].position);
        }
        mesh.indices.insert(mesh.indices.end(), cell.begin(), cell.end());
        mesh.tiles.push_back(tile);
    }
}

void TileRects(std::span<const MeshTile> tiles, const glm::mat4& model, float lift, const glm::mat4& viewProjection,
               glm::ivec2 viewport, std::vector<PixelRect>& rects) {
    rects.clear();
    for (const MeshTile& tile : tiles) {
        WorldBox box = Placed({tile.min, tile.max}, model);
        box.min.y -= lift;
        box.max.y += lift;
        rects.push_back(ScreenRectOf(box, viewProjection, viewport));
    }
}

void TilesIn(std::span<const MeshTile> tiles, std::span<const PixelRect> rects, const PixelRect& area,
             std::vector<IndexRange>& runs) {
    runs.clear();
    // `rects` must hold an entry for every tile, as TileRects leaves it.
    for (size_t t = 0; t < tiles.size(); ++t)
        if (Overlap(rects[t], area)) AppendRun(runs, tiles[t].indices);
}

void AppendRun(std::vector<IndexRange>& runs, const IndexRange& indices) {
    // After {0, 6}, the range {6, 3} makes {0, 9}, while {12, 3} starts a new run.
    if (!runs.empty() && runs.back().first + runs.back().count == indices.first)
        runs.back().count += indices.count;
    else
        runs.push_back(indices);
}

}  // namespace engine

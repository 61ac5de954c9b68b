/*
 * Culls a mesh by tile: TileRects projects the tiles to pixel rectangles, and TilesIn turns those
 * that meet an area into index runs, relying on both spans having the same order and length.
 */
#include "engine/render/MeshTiles.h"

namespace engine {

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
    for (size_t t = 0; t < tiles.size(); ++t) {
        if (!Overlap(rects[t], area)) continue;
        const IndexRange indices = tiles[t].indices;
        // Tiles with indices 0 to 95 and 96 to 191 become one run of 192.
        if (!runs.empty() && runs.back().first + runs.back().count == indices.first)
            runs.back().count += indices.count;
        else
            runs.push_back(indices);
    }
}

}  // namespace engine

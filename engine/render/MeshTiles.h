#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/ScreenRect.h"

namespace engine {

// Sorts a mesh's triangles into `across` x `across` tiles over its extent seen from above, by
// where their middles lie, and replaces its tiles with them.
void CutIntoTiles(Mesh& mesh, int across);

// The pixels each of a mesh's `tiles` may cover with the mesh placed by `model` and every corner
// moved up or down by as much as `lift` in the world (the sea's swell). Replaces `rects`.
void TileRects(std::span<const MeshTile> tiles, const glm::mat4& model, float lift, const glm::mat4& viewProjection,
               glm::ivec2 viewport, std::vector<PixelRect>& rects);

// Adds `indices` to `runs`, joined to the last run when it follows it in the index list.
void AppendRun(std::vector<IndexRange>& runs, const IndexRange& indices);

// The index runs to draw for the pixels of `area`: the tiles whose `rects` overlap it, those that
// follow each other in the index list joined into one run. Replaces `runs`.
void TilesIn(std::span<const MeshTile> tiles, std::span<const PixelRect> rects, const PixelRect& area,
             std::vector<IndexRange>& runs);

}  // namespace engine

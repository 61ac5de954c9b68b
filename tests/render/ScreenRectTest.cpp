/*
 * Checks the chain that decides how much of the sea a pass over part of the screen has to draw.
 * World boxes are projected to pixel rectangles, a mesh's index list is cut into tiles, each tile
 * gets a rectangle, and the tiles that meet an area become runs of indices. TileRects has to fill
 * its list before TilesIn can use it. The tests recount the result by brute force, pixel by pixel
 * or corner by corner, so they share only the camera and the viewport with the code they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshKind.h"
#include "engine/render/MeshTiles.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/ScreenRect.h"

namespace {

using engine::IndexRange;
using engine::PixelRect;
using engine::WorldBox;

const glm::ivec2 viewport{720, 1280};
// Looking down at the origin from behind and above, as the game's camera does.
const glm::mat4 viewProjection = glm::perspective(glm::radians(50.0f), 720.0f / 1280.0f, 0.3f, 300.0f) *
                                 glm::lookAt(glm::vec3(0, 28, -16), glm::vec3(0), glm::vec3(0, 1, 0));

// The low edges belong to the rectangle and the high edges do not, so two rectangles that share an
// edge never both claim a pixel. The exactly-once count below depends on this.
bool Inside(const PixelRect& r, glm::vec2 pixel) {
    return pixel.x >= r.min.x && pixel.x < r.max.x && pixel.y >= r.min.y && pixel.y < r.max.y;
}

TEST(ScreenRect, BoxesInFrontOutsideAndBehindTheView) {
    const PixelRect all{{0, 0}, viewport};
    const PixelRect centre = engine::ScreenRectOf({{-1, 0, -1}, {1, 1, 1}}, viewProjection, viewport);
    EXPECT_FALSE(engine::Empty(centre));
    EXPECT_TRUE(Inside(centre, glm::vec2(viewport) * 0.5f));
    // Without a limit on the area, an answer of the whole viewport would pass the two checks
    // above. A tenth of 720 x 1280 is 92160 pixels.
    EXPECT_LT((centre.max.x - centre.min.x) * (centre.max.y - centre.min.y), viewport.x * viewport.y / 10);

    // Behind the eye w is negative, and dividing by it would mirror a box back into view. The box
    // round the eye at (0, 28, -16) has corners on both sides, so its corners alone can't bound it
    // and the whole viewport is expected.
    const struct {
        const char* what;
        WorldBox box;
        bool empty;
    } cases[] = {
        {"far to the side", {{200, 0, 0}, {210, 1, 10}}, true},
        {"wholly behind the eye", {{-5, 30, -60}, {5, 40, -40}}, true},
        {"beyond the far plane", {{-5, 0, 400}, {5, 1, 410}}, true},
        {"round the eye", {{-5, 0, -30}, {5, 40, 10}}, false},
    };
    for (const auto& c : cases) {
        const PixelRect r = engine::ScreenRectOf(c.box, viewProjection, viewport);
        EXPECT_EQ(engine::Empty(r), c.empty) << c.what;
        if (!c.empty) {
            EXPECT_EQ(r, all) << c.what;
        }
    }
}

// The rest of the picture round a hole: every pixel in exactly one of the hole and the rectangles.
TEST(ScreenRect, AroundCoversEveryPixelOutsideTheHoleOnce) {
    // The third hole runs past the viewport, the fourth has no width and so holds no pixel, and
    // the last leaves nothing to cover.
    const PixelRect holes[] = {{{100, 200}, {300, 500}}, {{0, 0}, {720, 40}}, {{600, 1000}, {900, 1500}},
                               {{5, 5}, {5, 9}}, {{0, 0}, {720, 1280}}};
    // The first hole touches no edge and needs four rectangles round it, so an old entry left in
    // the list would make five and break the limit of 4.
    std::vector<PixelRect> rects{{{1, 2}, {3, 4}}};  // replaced
    for (const PixelRect& hole : holes) {
        engine::Around(hole, viewport, rects);
        EXPECT_LE(rects.size(), 4u);
        for (int y = 0; y < viewport.y; y += 7)
            for (int x = 0; x < viewport.x; x += 7) {
                // Pixel centres lie half a pixel off the whole-number edges, so no sample falls on
                // a border.
                const glm::vec2 p(x + 0.5f, y + 0.5f);
                int count = Inside(hole, p) ? 1 : 0;
                for (const PixelRect& r : rects) count += Inside(r, p) ? 1 : 0;
                ASSERT_EQ(count, 1) << "pixel " << x << "," << y << " round " << hole.min.x << "," << hole.min.y;
            }
    }
}

// The index here is a position in the index list, not a vertex number.
bool Drawn(const std::vector<IndexRange>& runs, uint32_t index) {
    for (const IndexRange& r : runs)
        if (index >= r.first && index < r.first + r.count) return true;
    return false;
}

// The sea's tiles hold each triangle once, and a pass over an area draws every triangle that
// shows there, at any height of the swell: a tile left out would be a hole in the sea.
TEST(MeshTiles, TheSeaDrawnInAnAreaHasEveryTriangleThatShowsThere) {
    const engine::Mesh sea = engine::BuildMesh(engine::MeshKind::Sea);
    ASSERT_GT(sea.tiles.size(), 1u);
    std::vector<int> owners(sea.indices.size() / 3, 0);
    for (const engine::MeshTile& tile : sea.tiles)
        for (uint32_t i = tile.indices.first; i < tile.indices.first + tile.indices.count; i += 3) ++owners[i / 3];
    for (size_t t = 0; t < owners.size(); ++t) ASSERT_EQ(owners[t], 1) << "triangle " << t;

    // The scale acts first and leaves heights alone, so the swell, added after the model matrix,
    // stays in world units.
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {3, -0.5f, 20}), {400, 1, 400});
    const float swell = 0.31f;
    std::vector<PixelRect> tileRects;
    engine::TileRects(sea.tiles, model, swell, viewProjection, viewport, tileRects);
    std::vector<IndexRange> runs;
    const PixelRect areas[] = {{{0, 0}, viewport}, {{250, 400}, {420, 700}}, {{0, 1000}, {720, 1280}}};
    for (const PixelRect& area : areas) {
        engine::TilesIn(sea.tiles, tileRects, area, runs);
        EXPECT_FALSE(runs.empty());
        // A strict gap also proves that the runs are in order and don't overlap: after a run of
        // indices 0 to 29 the next may start at 31, but not at 30.
        for (size_t i = 1; i < runs.size(); ++i)
            EXPECT_LT(runs[i - 1].first + runs[i - 1].count, runs[i].first) << "runs that touch are joined";
        size_t drawn = 0;
        for (const IndexRange& r : runs) drawn += r.count;
        // Areas that reach the viewport's far corner are let off, so of these three only the
        // middle one is held to a quarter.
        if (area.max != viewport) {
            EXPECT_LT(drawn, sea.indices.size() / 4) << "most of the sea is left out";
        }
        for (size_t i = 0; i < sea.indices.size(); ++i)
            for (float lift : {-swell, swell}) {
                glm::vec4 clip = viewProjection * (model * glm::vec4(sea.vertices[sea.indices[i]].position, 1.0f) +
                                                   glm::vec4(0, lift, 0, 0));
                // A corner at or behind the eye has no pixel, and the division below needs w above
                // zero.
                if (clip.w <= 0.0f) continue;
                // Clip x and y from -1 to 1 become 0 to the viewport's size: x = -0.5 gives 0.25 *
                // 720 = 180.
                const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(viewport);
                if (Inside(area, pixel) && glm::abs(clip.z) <= clip.w) {
                    ASSERT_TRUE(Drawn(runs, static_cast<uint32_t>(i))) << "corner " << i << " shows but is not drawn";
                }
            }
    }
}

TEST(MeshTiles, AnIslandCutIntoTilesKeepsEveryTriangleOnceInsideItsTile) {
    const std::vector<glm::vec2> round = {{4, 0}, {3, 3}, {0, 4}, {-3, 3}, {-4, 0}, {-3, -3}, {0, -4}, {3, -3}};
    for (const engine::Mesh& built : {engine::BuildMesh(engine::MeshKind::Island), engine::BuildIsland(round)}) {
        engine::Mesh cut = built;
        engine::CutIntoTiles(cut, 6);
        ASSERT_GT(cut.tiles.size(), 4u);
        auto triangles = [](const engine::Mesh& mesh) {
            std::vector<std::array<uint32_t, 3>> all;
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                all.push_back({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
            // Cutting may reorder whole triangles, so both lists are sorted. The corners inside
            // each stay as they are: (1, 2, 0) does not match (0, 1, 2), and renumbered vertices
            // fail too.
            std::sort(all.begin(), all.end());
            return all;
        };
        EXPECT_EQ(triangles(cut), triangles(built)) << "the same triangles, each with its corners in order";
        // Tiles of 12 and 9 indices must start at 0 and 12 and end at 21. The check after the loop
        // catches triangles left over past the last tile.
        uint32_t next = 0;
        for (const engine::MeshTile& tile : cut.tiles) {
            EXPECT_EQ(tile.indices.first, next) << "the tiles follow each other through the index list";
            next += tile.indices.count;
            for (uint32_t i = tile.indices.first; i < tile.indices.first + tile.indices.count; ++i) {
                const glm::vec3 p = cut.vertices[cut.indices[i]].position;
                // Both faces of the box count as inside, unlike a pixel rectangle's high edges,
                // since a corner may lie right on the box.
                ASSERT_TRUE(glm::all(glm::lessThanEqual(tile.min, p)) && glm::all(glm::lessThanEqual(p, tile.max)))
                    << "a corner outside its tile's box";
            }
        }
        EXPECT_EQ(next, cut.indices.size());
    }
}

}  // namespace

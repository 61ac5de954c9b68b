/*
 * Turns boxes in the world into pixel rectangles and works on those rectangles, keeping no state
 * between calls. A box is handled through its eight corners: Placed moves them by a model matrix,
 * while ScreenRectOf projects them and bounds the result within the viewport. Around splits the
 * picture about such a rectangle.
 */
#include "engine/render/ScreenRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

WorldBox Placed(const WorldBox& box, const glm::mat4& model) {
    // Starts inside out, so the first corner replaces both ends.
    WorldBox placed{glm::vec3(1e30f), glm::vec3(-1e30f)};
    // Bits 0, 1 and 2 of the number pick max over min for x, y and z: corner 5 (binary 101) is max
    // x, min y, max z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                          corner & 4 ? box.max.z : box.min.z);
        const glm::vec3 world(model * glm::vec4(p, 1.0f));
        placed.min = glm::min(placed.min, world);
        placed.max = glm::max(placed.max, world);
    }
    return placed;
}

bool Empty(const PixelRect& r) { return r.max.x <= r.min.x || r.max.y <= r.min.y; }

bool Overlap(const PixelRect& a, const PixelRect& b) {
    // Strict comparisons, as max is exclusive: rectangles that only share an edge do not overlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

PixelRect ScreenRectOf(const WorldBox& box, const glm::mat4& viewProjection, glm::ivec2 viewport) {
    glm::vec4 clip[8];
    bool behind = false;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                          corner & 4 ? box.max.z : box.min.z);
        clip[corner] = viewProjection * glm::vec4(p, 1.0f);
        // Such a corner is level with the eye or behind it, where dividing by w would blow up or
        // mirror its position.
        behind = behind || clip[corner].w <= 1e-3f;
    }
    // Wholly beyond one of the view's planes: nothing of it shows.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
            if (std::all_of(clip, clip + 8, [&](const glm::vec4& c) { return side * c[axis] > c.w; }))
                return {{0, 0}, {0, 0}};
    // Comes after the plane test, which needs no divide and so holds for w of either sign.
    if (behind) return {{0, 0}, viewport};
    glm::vec2 from(1e9f), to(-1e9f);
    for (const glm::vec4& c : clip) {
        // From -1..1 to pixels: x / w = 0.5 in a viewport 800 wide gives 0.75 * 800 = 600.
        const glm::vec2 pixel = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(viewport);
        from = glm::min(from, pixel);
        to = glm::max(to, pixel);
    }
    const glm::ivec2 min = glm::clamp(glm::ivec2(glm::floor(from)) - 1, glm::ivec2(0), viewport);
    const glm::ivec2 max = glm::clamp(glm::ivec2(glm::ceil(to)) + 1, glm::ivec2(0), viewport);
    return {min, max};
}

void Around(const PixelRect& hole, glm::ivec2 viewport, std::vector<PixelRect>& rects) {
    rects.clear();
    const PixelRect all{{0, 0}, viewport};
    // A hole wholly outside the picture becomes empty here, which leaves the full picture as one
    // rectangle.
    const PixelRect h{glm::clamp(hole.min, glm::ivec2(0), viewport), glm::clamp(hole.max, glm::ivec2(0), viewport)};
    if (Empty(h)) {
        rects.push_back(all);
        return;
    }
    for (const PixelRect& r : {PixelRect{{0, 0}, {viewport.x, h.min.y}}, PixelRect{{0, h.max.y}, viewport},
                               PixelRect{{0, h.min.y}, {h.min.x, h.max.y}}, PixelRect{{h.max.x, h.min.y}, {viewport.x, h.max.y}}})
        if (!Empty(r)) rects.push_back(r);
}

}  // namespace engine

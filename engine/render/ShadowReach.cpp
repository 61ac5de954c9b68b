#include "engine/render/ShadowReach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

int64_t Area(const PixelRect& r) {
    return static_cast<int64_t>(r.max.x - r.min.x) * static_cast<int64_t>(r.max.y - r.min.y);
}

}  // namespace

void ShadowReach(std::span<const WorldBox> casters, const glm::vec3& sunDirection, float floor, float margin,
                 const glm::mat4& viewProjection, glm::ivec2 viewport, std::vector<PixelRect>& rects, size_t most) {
    rects.clear();
    const glm::vec3 d = glm::normalize(sunDirection);
    if (d.y > -1e-3f) {  // a low sun's shadows reach anywhere
        rects.push_back({{0, 0}, viewport});
        return;
    }
    for (const WorldBox& box : casters) {
        if (box.max.y < floor) continue;  // wholly below every surface
        // Every point of the box throws its shadow along the sunlight, reaching the floor at
        // most this far from the box's top.
        const glm::vec3 reach = d * ((box.max.y - floor) / -d.y);
        const glm::vec3 lo = glm::min(box.min, box.min + reach) - margin;
        const glm::vec3 hi = glm::max(box.max, box.max + reach) + margin;
        const PixelRect rect = ScreenRectOf({lo, hi}, viewProjection, viewport);
        if (!Empty(rect)) rects.push_back(rect);
    }
    // Merge overlapping rectangles until none overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j)
                if (Overlap(rects[i], rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    // Then the pair whose union adds the fewest pixels, until few enough are left.
    while (rects.size() > std::max<size_t>(most, 1)) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const int64_t added = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (added < best) {
                    best = added;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

}  // namespace engine

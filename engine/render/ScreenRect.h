#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A box in the world, along its axes.
struct WorldBox {
    glm::vec3 min;
    glm::vec3 max;
};

// Pixels from `min` up to, not including, `max`, counted from the picture's lower left corner.
struct PixelRect {
    glm::ivec2 min;
    glm::ivec2 max;
    bool operator==(const PixelRect&) const = default;
};

// The box along the world's axes round `box` placed by `model`.
WorldBox Placed(const WorldBox& box, const glm::mat4& model);

bool Empty(const PixelRect& r);
bool Overlap(const PixelRect& a, const PixelRect& b);

// The pixels a world box may cover, a pixel to spare on every side: none when the box lies
// wholly outside the view, the whole picture when it reaches behind the eye.
PixelRect ScreenRectOf(const WorldBox& box, const glm::mat4& viewProjection, glm::ivec2 viewport);

// The picture without `hole`, as at most four rectangles that do not overlap (the rows below and
// above it, then the columns left and right of it). Replaces `rects`.
void Around(const PixelRect& hole, glm::ivec2 viewport, std::vector<PixelRect>& rects);

}  // namespace engine

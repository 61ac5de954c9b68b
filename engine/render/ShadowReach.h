#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ScreenRect.h"

namespace engine {

// Where in the picture the sun (shining along `sunDirection`) may throw the shadow of one of
// `casters` onto a surface no lower than `floor`: each box swept along the sunlight down to the
// floor, grown by `margin` world units, as the picture's pixels it covers. Overlapping
// rectangles are merged, and then the closest ones until at most `most` are left, so a surface
// can be drawn with its shadows inside them and without them elsewhere. Replaces `rects`.
void ShadowReach(std::span<const WorldBox> casters, const glm::vec3& sunDirection, float floor, float margin,
                 const glm::mat4& viewProjection, glm::ivec2 viewport, std::vector<PixelRect>& rects, size_t most = 4);

}  // namespace engine

#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Triangles of about `spacing` across covering a counter-clockwise ring: the ring's points and
// a grid of points inside it, joined so that each triangle's circle holds no other point where
// an edge may turn. An island's lawn laid this way shows even facets instead of a fan of
// slivers meeting at one corner. Returns the points (the ring's first, in order) and three
// indices per triangle, each counter-clockwise.
struct LawnTriangles {
    std::vector<glm::vec2> points;
    std::vector<int> triangles;
};
LawnTriangles TriangulateLawn(std::span<const glm::vec2> ring, float spacing);

}  // namespace engine

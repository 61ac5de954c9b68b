#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Simple polygons in a plane (islands' outlines, x and z of their ground), as closed rings of
// points without repeating the first.

// Twice the area, positive when the ring runs counter-clockwise (x right, y up).
float PolygonArea2(std::span<const glm::vec2> ring);

// The ring counter-clockwise: as given, or reversed.
std::vector<glm::vec2> CounterClockwise(std::span<const glm::vec2> ring);

// Triangles covering a counter-clockwise ring, three indices each, every triangle
// counter-clockwise. A ring that crosses itself still gets triangles, though not a cover.
std::vector<int> TriangulatePolygon(std::span<const glm::vec2> ring);

// Convex pieces that together cover a counter-clockwise ring, each a counter-clockwise ring of
// indices into it: its triangles, merged across the diagonals they share while the union stays
// convex (points in line count as convex). A convex ring comes back as one piece. Pieces
// without area (from a ring that crosses itself or folds back) are left out.
std::vector<std::vector<int>> ConvexPieces(std::span<const glm::vec2> ring);

// For each point of a counter-clockwise ring, the unit direction out of the polygon there
// (the mean of its two edges' outward normals).
std::vector<glm::vec2> OutwardNormals(std::span<const glm::vec2> ring);

// The counter-clockwise ring moved inward by `distance` (outward when negative), each point
// along its mitre, which is kept to at most twice the distance at sharp corners.
std::vector<glm::vec2> InsetPolygon(std::span<const glm::vec2> ring, float distance);

}  // namespace engine

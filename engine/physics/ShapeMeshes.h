#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Closed triangle meshes of the primitive shapes around their centre, appended to the vectors,
// wound so that cross(b - a, c - a) points outwards.
void AppendBoxTriangles(const glm::vec3& halfExtents, std::vector<glm::vec3>& vertices, std::vector<int>& indices);
// A capsule along y; halfCylinder 0 gives a sphere. Coarse: 8 segments around, 6 bands.
void AppendCapsuleTriangles(float radius, float halfCylinder, std::vector<glm::vec3>& vertices,
                            std::vector<int>& indices);

}  // namespace engine

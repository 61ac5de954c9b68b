#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Marks a scene object as ground to walk on (an island): the navigation mesh is built on the
// static, solid colliders of the object and of the objects below it.
class NavMeshWalkable : public Component {
public:
    // Those colliders as world-space triangles, appended to what the vectors hold.
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
};

}  // namespace engine

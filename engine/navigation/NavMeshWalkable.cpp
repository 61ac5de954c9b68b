#include "engine/navigation/NavMeshWalkable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

void NavMeshWalkable::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    // Triggers are not ground, and whatever a body carries may be gone by the next frame.
    for (const Collider* collider : Owner().GetComponentsInChildren<Collider>())
        if (collider->IsStatic() && !collider->isTrigger) collider->AppendTriangles(vertices, indices);
}

}  // namespace engine

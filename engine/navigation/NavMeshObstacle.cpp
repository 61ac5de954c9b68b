/*
 * Enters the obstacle in the scene's NavMesh when it is enabled and takes it out when it is
 * disabled, if there still is a NavMesh.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

void NavMeshObstacle::Reflect(Fields& f) { f.Field("radius", radius, {.min = 0}); }

void NavMeshObstacle::OnEnable() { GetScene().System<NavMesh>().Add(*this); }

void NavMeshObstacle::OnDisable() {
    if (NavMesh* mesh = GetScene().FindSystem<NavMesh>()) mesh->Remove(*this);
}

}  // namespace engine

/*
 * Exposes the build settings as fields with limits, and asks for the scene's NavMesh as soon as a
 * surface is created.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

void NavMeshSurface::Reflect(Fields& f) {
    // The cell sizes are divisors in voxelising, so their minimum is above zero.
    f.Field("cellSize", cellSize, {.min = 0.01});
    f.Field("cellHeight", cellHeight, {.min = 0.01});
    f.Field("agentRadius", agentRadius, {.min = 0});
    f.Field("agentHeight", agentHeight, {.min = 0.01});
    f.Field("agentMaxClimb", agentMaxClimb, {.min = 0});
    f.Field("agentMaxSlope", agentMaxSlope, {.min = 0, .max = 90});
}

void NavMeshSurface::OnCreate() { GetScene().System<NavMesh>(); }

}  // namespace engine

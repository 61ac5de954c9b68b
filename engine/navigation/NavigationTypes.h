#pragma once
#include "engine/core/ComponentTypes.h"

namespace engine {

// NavMeshSurface, NavMeshWalkable, NavMeshAgent and NavMeshObstacle, by class name.
void RegisterNavigationTypes(ComponentTypes& types);

}  // namespace engine

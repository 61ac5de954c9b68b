/*
 * Registers the navigation components with the given ComponentTypes, each under its own name; a
 * further component needs a line here to be found by name.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWalkable.h"

namespace engine {

void RegisterNavigationTypes(ComponentTypes& types) {
    types.Register<NavMeshSurface>("NavMeshSurface");
    types.Register<NavMeshWalkable>("NavMeshWalkable");
    types.Register<NavMeshAgent>("NavMeshAgent");
    types.Register<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine

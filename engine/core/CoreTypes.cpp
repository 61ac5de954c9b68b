/*
 * Registers the timer component under the name scene data uses, "Timer".
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/core/Timer.h"

namespace engine {

void RegisterCoreTypes(ComponentTypes& types) { types.Register<Timer>("Timer"); }

}  // namespace engine

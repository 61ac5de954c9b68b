#pragma once
#include "engine/core/ComponentTypes.h"

namespace app {

// Every component type that level files may name, from every layer.
void RegisterComponentTypes(engine::ComponentTypes& types);

}  // namespace app

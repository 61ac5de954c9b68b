/*
 * Declares the one call that enters the render components in a registry.
 */
#pragma once
#include "engine/core/ComponentTypes.h"

namespace engine {

void RegisterRenderTypes(ComponentTypes& types);

}  // namespace engine

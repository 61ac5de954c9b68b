/*
 * Declares the call that adds the UI's component types to a registry.
 */
#pragma once
#include "engine/core/ComponentTypes.h"

namespace engine {

void RegisterUITypes(ComponentTypes& types);

}  // namespace engine

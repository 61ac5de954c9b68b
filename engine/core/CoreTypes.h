#pragma once

namespace engine {

class ComponentTypes;

// The scene-data types of the core layer.
void RegisterCoreTypes(ComponentTypes& types);

}  // namespace engine

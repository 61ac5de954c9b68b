#pragma once

namespace engine {

class ComponentTypes;

// Registers the physics layer's components under their class names.
void RegisterPhysicsTypes(ComponentTypes& types);

}  // namespace engine

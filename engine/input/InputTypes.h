#pragma once

namespace engine {

class ComponentTypes;

// Registers the input layer's component types: "Joystick".
void RegisterInputTypes(ComponentTypes& types);

}  // namespace engine

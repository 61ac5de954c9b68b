#pragma once

namespace engine {

class ComponentTypes;

// Registers the animation layer's component types: "Animator".
void RegisterAnimationTypes(ComponentTypes& types);

}  // namespace engine

/*
 * Ties the Animator class to its component name in the registry it is given.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentTypes.h"

namespace engine {

void RegisterAnimationTypes(ComponentTypes& types) { types.Register<Animator>("Animator"); }

}  // namespace engine

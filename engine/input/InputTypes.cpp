/*
 * Makes the Joystick component known to the type registry under its name.
 */
#include "engine/input/InputTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/input/Joystick.h"

namespace engine {

void RegisterInputTypes(ComponentTypes& types) { types.Register<Joystick>("Joystick"); }

}  // namespace engine

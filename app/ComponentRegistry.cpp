/*
 * Adds no entries, so the table passed in stays as it was.
 */
#include "app/ComponentRegistry.h"

namespace app {

void RegisterComponentTypes(engine::ComponentTypes& types) {}

}  // namespace app

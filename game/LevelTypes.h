#pragma once

namespace engine {
class ComponentTypes;
}

// Registers every component type a level file may name: the engine layers' and the game's.
void RegisterLevelTypes(engine::ComponentTypes& types);

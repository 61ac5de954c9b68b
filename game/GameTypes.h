#pragma once

namespace engine {
class ComponentTypes;
}

// Registers every component type of the game under its class name, for scene data.
void RegisterGameTypes(engine::ComponentTypes& types);

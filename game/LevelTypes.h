#pragma once

#include "engine/core/ComponentTypes.h"

// Registers every component type a level file may name: the engine layers' and the game's.
void RegisterLevelTypes(engine::ComponentTypes& types);
// A registry of those types alone.
engine::ComponentTypes LevelTypes();

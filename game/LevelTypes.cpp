/*
 * Gathers the engine layers' and the game's component registrations into one registry.
 */
#include "game/LevelTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"

void RegisterLevelTypes(engine::ComponentTypes& types) {
    engine::RegisterCoreTypes(types);
    engine::RegisterPhysicsTypes(types);
    engine::RegisterNavigationTypes(types);
    engine::RegisterAnimationTypes(types);
    engine::RegisterRenderTypes(types);
    engine::RegisterUITypes(types);
    engine::RegisterInputTypes(types);
    RegisterGameTypes(types);
}

// Returned by value: a LevelSet made from a folder keeps only a pointer to it, so the caller must
// hold it as long as the set.
engine::ComponentTypes LevelTypes() {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    return types;
}

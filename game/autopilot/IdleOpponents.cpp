/*
 * Searches the scene for both kinds of opponent on each call and disables those with
 * isCharacterEnabled set, passing over the rest.
 */
#include "game/autopilot/IdleOpponents.h"

#include "engine/core/Scene.h"
#include "game/ai/RouteEnemy.h"
#include "game/ai/StandartEnemy.h"

void HoldOpponents(const engine::Scene& scene) {
    for (StandartEnemy* enemy : scene.FindComponents<StandartEnemy>())
        if (enemy->isCharacterEnabled) enemy->DisableCharacter();
    for (RouteEnemy* enemy : scene.FindComponents<RouteEnemy>())
        if (enemy->isCharacterEnabled) enemy->DisableCharacter();
}

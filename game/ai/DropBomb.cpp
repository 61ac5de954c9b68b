/*
 * Entering the state triggers the opponent's drop animation, once per entry.
 */
#include "game/ai/DropBomb.h"

#include "game/ai/StandartEnemy.h"

void DropBomb::OnEnter() { _enemy.DropAnimation(); }

/*
 * Lays the linked bomb at this object's own position; without a bomb nothing happens.
 */
#include "game/bombs/BombLauncher.h"

#include "engine/core/GameObject.h"
#include "game/bombs/Bomb.h"

void BombLauncher::DropBomb() {
    if (bomb) bomb->Drop(Node().Position());
}

void BombLauncher::Reflect(engine::Fields& f) {
    f.Field("bomb", bomb);
    f.Operation("DropBomb", [this] { DropBomb(); });
}

#include "game/bricks/BrickCollecter.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/bombs/Bomb.h"
#include "game/core/GameColorValues.h"

int BrickCollecter::BrickCount() const {
    return _brickContainer ? static_cast<int>(_brickContainer->Children().size()) : 0;
}

void BrickCollecter::OnStart() {
    if (Bomb* bomb = GetComponentInChildren<Bomb>()) bomb->PlayerColor = playerGameColor;
    if (auto* skin = GetComponentInChildren<engine::SkinnedMeshRenderer>())
        skin->material.SetColor(GameColorValues::Of(playerGameColor));
}

void BrickCollecter::Reflect(engine::Fields& f) {
    f.Field("_brickContainer", _brickContainer);
    f.Field("playerGameColor", playerGameColor);
    f.Field("_brickOffset", _brickOffset, {.min = 0});
}

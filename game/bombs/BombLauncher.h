#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Bomb;

// Lays its bomb where the launcher stands; scene data binds DropBomb (a timer, a trigger).
class BombLauncher : public engine::Component {
public:
    // Does nothing while the bomb counts down or recharges.
    void DropBomb();

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<Bomb> bomb;
};

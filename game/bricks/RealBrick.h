#pragma once
#include "engine/physics/ContactListener.h"
#include "game/bricks/Brick.h"

// The collectible brick. Its collider is off while it is held stable and on while it flies or
// lies loose; it becomes collectible the first time it touches something after a throw.
class RealBrick : public Brick, public engine::ContactListener {
public:
    void SetStable(bool isStable) override;
    void OnContactBegin(const engine::Contact& contact) override;
};

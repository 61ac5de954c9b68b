#pragma once
#include "engine/physics/ContactListener.h"
#include "game/bricks/Brick.h"

namespace engine {
class ParticleSystem;
}

// A brick that is never collectible. Thrown, it bounces once off the ground, turns into a
// trigger volume for good, drops through and goes home a quarter of a second after it enters
// the ground (or a boat), with a puff of `fx`.
class FakeBrick : public Brick, public engine::ContactListener {
public:
    bool isJumped = false;  // it has left the ground after its one bounce; never cleared
    engine::Ref<engine::ParticleSystem> fx;

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;
    void Reflect(engine::Fields& f) override;
};

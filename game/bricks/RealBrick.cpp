/*
 * Ties the brick's collider to its stability and lets contacts decide whether it becomes
 * collectible or sinks.
 */
#include "game/bricks/RealBrick.h"

#include "engine/physics/Collider.h"
#include "game/core/Tags.h"

void RealBrick::SetStable(bool isStable) {
    Brick::SetStable(isStable);
    if (_collider) _collider->SetEnabled(!isStable);
}

void RealBrick::OnContactBegin(const engine::Contact& contact) {
    const engine::Collider& other = *contact.otherCollider;
    // Touching a collider tagged Player neither lands nor sinks the brick.
    if (other.CompareTag(Tags::Player)) return;
    if (other.CompareTag(Tags::Sea))
        Sink();
    else
        _isCollectible = true;
}

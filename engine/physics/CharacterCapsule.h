#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// The kinematic, always upright capsule a character walks with. Move slides it along what it
// hits: static and kinematic solids and other capsules stop it. Dynamic bodies and the capsule
// pass through each other: neither stops nor pushes the other, and they report no contact (so
// a pile of loose bricks never traps a character, nor does a character drag loose bricks
// along). Trigger volumes see it, and colliders below it move with it as with a body; those
// that are solid do push loose bodies. Disabled, it leaves the world and Move does nothing. The
// world never moves it: only Move and its node do.
class CharacterCapsule : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;       // end caps included
    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall and does not hold it up
    float stepOffset = 0.3f;   // ledges up to this height are stepped onto while grounded
    float skinWidth = 0.08f;   // gap kept between the capsule and what it slides along

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves by `displacement` (world units) at once, sliding along obstacles, then updates
    // IsGrounded and the node's position.
    void Move(const glm::vec3& displacement);
    // Whether ground held the capsule up after the last Move: something within two skins below
    // it, no steeper than slopeLimit, or the top of a ledge it stands on the edge of.
    bool IsGrounded() const { return grounded_; }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec4 ShapeParams() const override { return {radius, height, 0.0f, 0.0f}; }
    void ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                        std::vector<int>& indices) const override;
    bool KeepsUpright() const override { return true; }

private:
    bool grounded_ = false;
};

}  // namespace engine

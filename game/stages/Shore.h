#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// The rim of an island's ground, laid along the outline of the ground collider on the same
// object (a box's top, or a slab's outline). With `kerb` it is a low wall that stops walking
// characters and sliding bricks, but not a jump, which moves a character by its node; without,
// the shore is open and shown as a hazard: a flat band of another colour, and nothing stops a fall.
class Shore : public engine::Component {
public:
    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

private:
    bool kerb = true;
    // The wall stands higher than the stone shows (a character's capsule climbs what reaches
    // only its knees), so the kerb reads as low and still holds.
    float height = 0.8f;
    float shownHeight = 0.35f;
    float width = 0.3f;
    glm::vec4 kerbColor{0.96f, 0.94f, 0.88f, 1.0f};
    glm::vec4 hazardColor{0.93f, 0.33f, 0.22f, 1.0f};  // a warning, not a fence
};

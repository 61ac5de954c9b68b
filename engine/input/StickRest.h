#pragma once
#include <glm/glm.hpp>

namespace engine {

// The dead zone a stick control has unless its scene says otherwise, of full deflection.
inline constexpr float DefaultStickDeadZone = 0.05f;

// The one rule of rest every stick follows, on screen, on keys or on a gamepad: a stick is at
// rest only once it is let go. A thumb brought back to the centre while still down keeps
// reporting its last direction, at a length just past the dead zone, so the player's "let go"
// (the bomb) comes from lifting the thumb and never from passing through the centre. Before the
// first push there is no last direction: a finger resting at the centre is simply rest.
class StickRest {
public:
    // How far past the dead zone a held centre reads.
    static constexpr float CentreMargin = 0.01f;

    // The deflection to report while the stick is held at `deflection`.
    glm::vec2 Held(glm::vec2 deflection, float deadZone);
    // The stick let go: rest, and the last direction is forgotten.
    glm::vec2 Lifted();

private:
    glm::vec2 direction_{0.0f};  // of unit length once pushed, else zero
};

}  // namespace engine

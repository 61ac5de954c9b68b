#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/StickRest.h"

namespace engine {

// The on-screen joystick control. Its two axes come from the run's Input: the window turns a
// touch into a deflection (DeflectionFromTouch), a script sets it directly. A deflection
// shorter than `deadZone` reads as rest, so a resting thumb does not creep the character.
// Whoever feeds the axes follows the rule of rest in StickRest.h: the centre of a held stick
// is not rest, only its release is.
class Joystick : public Component {
public:
    glm::vec2 anchor{0.5f, 0.8f};  // centre of the control on the screen, 0..1 from the top left
    float radius = 120.0f;          // points of a 720-wide screen at full deflection
    float deadZone = DefaultStickDeadZone;  // of full deflection

    // Each in -1..1; both 0 while the stick is not touched.
    float Horizontal() const { return Axes().x; }
    float Vertical() const { return Axes().y; }
    glm::vec2 Axes() const;

    // The deflection of a touch that went down at `down` and is now at `now` (screen points,
    // y growing downwards): up on the screen is +vertical, the length capped at 1.
    glm::vec2 DeflectionFromTouch(glm::vec2 down, glm::vec2 now) const;

    void Reflect(Fields& f) override {
        f.Field("anchor", anchor);
        f.Field("radius", radius, {.min = 1});
        f.Field("deadZone", deadZone, {.min = 0, .max = 1});
    }
};

}  // namespace engine

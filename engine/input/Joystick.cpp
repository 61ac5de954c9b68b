/*
 * Reads the stick through a round dead zone and converts touches into deflections.
 */
#include "engine/input/Joystick.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {

glm::vec2 Joystick::Axes() const {
    const Input* input = GetScene().Provided<Input>();
    if (!input) return glm::vec2(0.0f);
    glm::vec2 stick = input->Stick();
    // Compares squared lengths: (0.03, 0.03) gives 0.0018, below 0.05 * 0.05 = 0.0025, so both
    // axes read 0.
    return glm::dot(stick, stick) < deadZone * deadZone ? glm::vec2(0.0f) : stick;
}

glm::vec2 Joystick::DeflectionFromTouch(glm::vec2 down, glm::vec2 now) const {
    glm::vec2 d = (now - down) / radius;
    d.y = -d.y;
    float length = glm::length(d);
    return length > 1.0f ? d / length : d;
}

}  // namespace engine

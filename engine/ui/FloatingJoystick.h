#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Input;
class Joystick;

// The floating stick: a press anywhere puts the stick's centre under the finger, dragging
// deflects it, letting go brings it to rest (the release the player's character reads).
// The arrow keys and WASD deflect it too while no finger is down. Positions are in points.
class FloatingJoystick {
public:
    void Press(glm::vec2 at);
    void Move(glm::vec2 at);
    void Release();
    bool Held() const { return origin_.has_value(); }
    glm::vec2 Origin() const { return origin_.value_or(glm::vec2(0.0f)); }
    glm::vec2 Finger() const { return finger_; }

    // Writes this frame's deflection into `input`, by the joystick control's radius (the
    // scene's, when it has one).
    void Update(const Joystick* control, Input& input) const;

    // The deflection the held keys give: each axis from -1 to 1, diagonals of length 1.
    static glm::vec2 KeyDeflection(const Input& input);

private:
    std::optional<glm::vec2> origin_;
    glm::vec2 finger_{0.0f};
};

}  // namespace engine

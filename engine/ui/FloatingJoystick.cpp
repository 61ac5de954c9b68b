/*
 * Keeps the press point and the latest finger point, and turns them into the input's stick value
 * on Update. origin_ doubles as the held flag: while it is set the touch decides, otherwise the
 * keys do.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"

namespace engine {

void FloatingJoystick::Press(glm::vec2 at) {
    origin_ = at;
    finger_ = at;
}

void FloatingJoystick::Move(glm::vec2 at) {
    if (origin_) finger_ = at;
}

void FloatingJoystick::Release() { origin_.reset(); }

glm::vec2 FloatingJoystick::KeyDeflection(const Input& input) {
    auto held = [&input](KeyCode a, KeyCode b) { return input.GetKey(a) || input.GetKey(b) ? 1.0f : 0.0f; };
    const glm::vec2 d(held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow),
                      held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow));
    const float length = glm::length(d);
    // D and W together give (1, 1), scaled to about (0.71, 0.71). Opposite keys cancel to zero,
    // which is returned undivided.
    return length > 0.0f ? d / length : d;
}

void FloatingJoystick::Update(const Joystick* control, Input& input) const {
    if (!origin_) {
        input.SetStick(KeyDeflection(input));
        return;
    }
    // A scene without a control still plays, with the control's default size.
    static const Joystick fallback;
    input.SetStick((control ? control : &fallback)->DeflectionFromTouch(*origin_, finger_));
}

}  // namespace engine

/*
 * Merges touch, gamepad and keys into one stick value per frame. Press, Move, Release and Pad only
 * record state; Update reads it, with a finger first, then the pad, then the keys, and passes the
 * result through rest_ as held or lifted.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"

namespace engine {

namespace {
constexpr KeyCode MovementKeys[] = {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D,
                                    KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::RightArrow};
}  // namespace

void FloatingJoystick::Press(glm::vec2 at, bool tap) {
    origin_ = at;
    finger_ = at;
    tap_ = tap;
}

void FloatingJoystick::Move(glm::vec2 at) {
    if (origin_) finger_ = at;
}

void FloatingJoystick::Release() { origin_.reset(); }

void FloatingJoystick::Pad(glm::vec2 deflection, bool southDown) {
    // The dead zone is cut out, so the walk still starts from nothing just past it.
    const float length = glm::length(deflection);
    // Rescaled so that the dead zone's edge gives 0 and full deflection 1: a length of 0.6 becomes
    // (0.6 - 0.2) / 0.8 = 0.5. The cap covers corners, where the length can exceed 1.
    pad_ = length > PadDeadZone ? deflection / length * std::min(1.0f, (length - PadDeadZone) / (1.0f - PadDeadZone))
                                : glm::vec2(0.0f);
    if (length > PadDeadZone || southDown) padHeld_ = true;
    // The lift shows only against the previous call's button state, so it is remembered until
    // Update reports it.
    if (padSouth_ && !southDown && padHeld_) padLifted_ = true;
    padSouth_ = southDown;
}

glm::vec2 FloatingJoystick::KeyDeflection(const Input& input) {
    auto held = [&input](KeyCode a, KeyCode b) { return input.GetKey(a) || input.GetKey(b) ? 1.0f : 0.0f; };
    const glm::vec2 d(held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow),
                      held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow));
    const float length = glm::length(d);
    // Opposite keys cancel to length 0, which must not be divided by; W with D gives about (0.71,
    // 0.71).
    return length > 0.0f ? d / length : d;
}

bool FloatingJoystick::MovementKeyHeld(const Input& input) {
    for (KeyCode key : MovementKeys)
        if (input.GetKey(key)) return true;
    return false;
}

void FloatingJoystick::Update(const Joystick* control, Input& input) {
    // A scene without a control still plays, with the control's default size.
    static const Joystick fallback;
    const Joystick& stick = control ? *control : fallback;
    if (!origin_ && padHeld_) {
        if (padLifted_) {
            // Cleared so that the release is reported once; a stick still pushed sets padHeld_
            // again at the next Pad call.
            padHeld_ = padLifted_ = false;
            input.SetStick(rest_.Lifted());
        } else {
            input.SetStick(rest_.Held(pad_, stick.deadZone));
        }
        return;
    }
    if (!origin_) {
        input.SetStick(MovementKeyHeld(input) ? rest_.Held(KeyDeflection(input), stick.deadZone) : rest_.Lifted());
        return;
    }
    glm::vec2 deflection = stick.DeflectionFromTouch(*origin_, finger_);
    // Once the drag passes the slop, tap_ stays off until the next press, so coming back near the
    // origin still counts as a push.
    if (tap_ && glm::length(deflection) < TapSlop)
        deflection = glm::vec2(0.0f);
    else
        tap_ = false;
    input.SetStick(rest_.Held(deflection, stick.deadZone));
}

}  // namespace engine

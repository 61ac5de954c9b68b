#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/input/StickRest.h"

namespace engine {

class Input;
class Joystick;

// The floating stick: a press anywhere puts the stick's centre under the finger, dragging
// deflects it, letting go brings it to rest (the release the player's character reads); a
// thumb back at the centre is not rest (StickRest). The arrow keys and WASD deflect it too
// while no finger is down, and their release is the moment the last of them goes up. A press
// that taps a full-screen button (the start screen) only becomes a push once it drags past a
// tap's slop, so the tap itself never reads as a push and its lift as a release. Positions
// are in points.
class FloatingJoystick {
public:
    // Of full deflection: how far a tap's finger may slip and still be a tap.
    static constexpr float TapSlop = 0.25f;

    // `tap`: the press landed on a full-screen button.
    void Press(glm::vec2 at, bool tap = false);
    void Move(glm::vec2 at);
    void Release();
    bool Held() const { return origin_.has_value(); }

    // A gamepad, as it stands this frame: its left stick (each axis -1..1, up +y) and whether
    // its south button is down. The stick walks; letting go of the south button is the release
    // (the bomb), while the stick springing back to its centre is not, as for a thumb. A pad
    // walks only while no finger holds the stick.
    void Pad(glm::vec2 deflection, bool southDown);
    // A physical stick's centre is never quite still: this much of full deflection reads as none.
    static constexpr float PadDeadZone = 0.2f;
    glm::vec2 Origin() const { return origin_.value_or(glm::vec2(0.0f)); }
    glm::vec2 Finger() const { return finger_; }

    // Writes this frame's deflection into `input`, by the joystick control's radius (the
    // scene's, when it has one).
    void Update(const Joystick* control, Input& input);

    // The deflection the held keys give: each axis from -1 to 1, diagonals of length 1.
    static glm::vec2 KeyDeflection(const Input& input);
    // Whether a movement key is held (opposite keys held together deflect nothing but are held).
    static bool MovementKeyHeld(const Input& input);

private:
    std::optional<glm::vec2> origin_;
    glm::vec2 finger_{0.0f};
    bool tap_ = false;  // a tap's press that has not yet dragged past the slop
    StickRest rest_;
    glm::vec2 pad_{0.0f};     // the pad's deflection past its dead zone
    bool padHeld_ = false;    // pushed, or its south button down, since its last release
    bool padSouth_ = false;   // the south button is down
    bool padLifted_ = false;  // the south button came up: the next update is the release
};

}  // namespace engine

#pragma once
#include <bitset>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

class Scene;

// The player's input as this frame sees it: keys held and keys that went down in this frame,
// and the deflection of the on-screen stick. One lives for the whole run, outside the scene
// (the window's event loop or a script fills it); scenes reach it with Provided<Input>().
class Input {
public:
    // The start of a frame: the presses of the last frame are over, held keys stay held.
    void BeginFrame() { down_.reset(); }

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void ReleaseAllKeys() { held_.reset(); }
    bool GetKeyDown(KeyCode key) const { return Valid(key) && down_.test(Index(key)); }
    bool GetKey(KeyCode key) const { return Valid(key) && held_.test(Index(key)); }

    // Each axis in -1..1 (values beyond are clamped); (0, 0) while the stick is not touched.
    void SetStick(glm::vec2 deflection);
    glm::vec2 Stick() const { return stick_; }

    // Whether `key` went down in this frame, by the input the scene was given; false without one.
    static bool KeyDown(const Scene& scene, KeyCode key);

private:
    static bool Valid(KeyCode key) { return key != KeyCode::None && Index(key) < KeyCodeLimit; }
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }

    std::bitset<KeyCodeLimit> held_;
    std::bitset<KeyCodeLimit> down_;
    glm::vec2 stick_{0.0f};
};

}  // namespace engine

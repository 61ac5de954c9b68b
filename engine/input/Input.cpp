#include "engine/input/Input.h"

#include "engine/core/Scene.h"

namespace engine {

void Input::PressKey(KeyCode key) {
    if (!Valid(key)) return;
    // A key already held does not go down again until it is released.
    if (!held_.test(Index(key))) down_.set(Index(key));
    held_.set(Index(key));
}

void Input::ReleaseKey(KeyCode key) {
    if (Valid(key)) held_.reset(Index(key));
}

void Input::SetStick(glm::vec2 deflection) { stick_ = glm::clamp(deflection, glm::vec2(-1.0f), glm::vec2(1.0f)); }

bool Input::KeyDown(const Scene& scene, KeyCode key) {
    const Input* input = scene.Provided<Input>();
    return input && input->GetKeyDown(key);
}

}  // namespace engine

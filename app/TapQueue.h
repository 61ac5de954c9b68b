#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {
class Scene;
class UIButton;
}  // namespace engine

namespace app {

// A press on a button: the button, and where it was pressed in UI points.
struct Tap {
    engine::Ref<engine::UIButton> button;
    glm::vec2 at{0.0f};
};

// A tap on the middle of `button` on a screen of `screen` points, for taps no finger made.
Tap TapOn(engine::UIButton& button, glm::vec2 screen);

// Taps delivered during the frame's updates (so a reload they ask for waits for the frame's
// end). A reload makes the scene's systems anew: a loop asks for this one every frame, before
// anything else of the frame, so it holds the same place among the systems in every run.
class TapQueue : public engine::SceneSystem {
public:
    explicit TapQueue(engine::Scene&) {}

    std::vector<Tap> taps;

    void Update(float) override;
};

}  // namespace app

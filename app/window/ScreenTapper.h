#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "app/TapQueue.h"

namespace engine {
class Scene;
class UIButton;
}  // namespace engine

namespace app {

// The autopilot's finger on the screens: a button that has been showing for a second (the
// start screen's tap, the end screens' restart and next level) is tapped, so a timed run
// plays on through the ends of matches.
class ScreenTapper {
public:
    // `screen` is the screen's size in points, where the tap lands.
    void Tap(const engine::Scene& scene, glm::vec2 screen, std::vector<app::Tap>& taps);

private:
    engine::Ref<engine::UIButton> seen_;
    double since_ = 0.0;
};

}  // namespace app

#pragma once
#include <vector>

#include "engine/core/Ref.h"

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
    void Tap(const engine::Scene& scene, std::vector<engine::Ref<engine::UIButton>>& taps);

private:
    engine::Ref<engine::UIButton> seen_;
    double since_ = 0.0;
};

}  // namespace app

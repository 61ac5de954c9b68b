#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Input;
class Scene;
class UIButton;
}  // namespace engine

namespace app {

// Plays the game as a simple player would, for timing runs and the window test: taps the
// start and end screens' buttons, runs to the loose bricks of its colour, carries them to a
// boat, and lets go of the stick next to crates to drop its bomb.
class Autopilot {
public:
    // This frame's stick for `input`, and the buttons to tap, by the scene's state at `time`
    // (seconds of play).
    void Drive(const engine::Scene& scene, engine::Input& input, std::vector<engine::Ref<engine::UIButton>>& taps,
               double time);

private:
    double buttonSeen_ = -1.0;  // when the button now on screen appeared
    double restUntil_ = 0.0;    // the stick stays at rest until then (a bomb drop)
    double nextDropAt_ = 0.0;   // no new drop before then
};

}  // namespace app

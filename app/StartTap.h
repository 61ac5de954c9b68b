#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Scene;
}
class GameLoopManager;

namespace app {

class Recorder;

// The tap on a load's start screen that a player who starts at once makes: right after the
// load's first frame, between frames. The headless run makes it, and so does a window run with
// the autopilot, so both play the same match from the same seed.
class StartTap {
public:
    explicit StartTap(Recorder* recorder) : recorder_(recorder) {}

    // After a load, and after every frame (a reload happens at a frame's end).
    void Follow(engine::Scene& scene);
    // After each frame: taps the start screen of a load that has just had its first frame, on
    // a screen of `screen` points, then follows a reload.
    void AfterFrame(engine::Scene& scene, glm::vec2 screen);

private:
    Recorder* recorder_;
    engine::Ref<GameLoopManager> loop_;
    bool pending_ = false;
};

}  // namespace app

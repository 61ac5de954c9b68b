#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/OperationBinding.h"

namespace engine {

// Calls its bindings on a clock: `delay` seconds after it starts, then again every
// `interval` seconds (a random time between interval.x and interval.y, from the scene's
// seeded source) while it runs; an interval of 0 calls once. It starts when enabled if
// `startOnEnable`, else on StartTimer (a start button, say), and StopTimer or disabling
// stops it. Scaled time, so a paused scene pauses the timer.
class Timer : public Component {
public:
    float delay = 0.0f;
    glm::vec2 interval{0.0f};
    bool startOnEnable = true;
    std::vector<OperationBinding> calls;

    void StartTimer();
    void StopTimer();
    bool Running() const { return !running_.Done(); }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    Routine Run();

    RoutineHandle running_;
};

}  // namespace engine

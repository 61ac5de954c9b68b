/*
 * Runs the bindings from a single routine, whose handle also tells whether the timer is going.
 * Enabling or StartTimer launches that routine. Disabling or StopTimer ends it and clears the
 * handle, so the next start waits out the delay again.
 */
#include "engine/core/Timer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace engine {

void Timer::OnEnable() {
    if (startOnEnable) StartTimer();
}

void Timer::OnDisable() { StopTimer(); }

void Timer::StartTimer() {
    // A running timer keeps its rhythm.
    if (Running() || !IsActiveAndEnabled()) return;
    running_ = StartRoutine(Run());
}

void Timer::StopTimer() {
    StopRoutine(running_);
    running_ = {};
}

Routine Timer::Run() {
    co_await WaitSeconds{delay};
    for (;;) {
        for (const auto& binding : calls) binding.Invoke();
        // Equal bounds skip the draw, so a fixed interval takes nothing from the random source.
        const float wait = interval.x == interval.y ? interval.x : Rand().Range(interval.x, interval.y);
        if (wait <= 0.0f) break;
        co_await WaitSeconds{wait};
    }
}

void Timer::Reflect(Fields& f) {
    f.Field("delay", delay, {.min = 0});
    f.Field("interval", interval, {.min = 0});
    f.Field("startOnEnable", startOnEnable);
    f.Field("calls", calls);
    f.Operation("StartTimer", [this] { StartTimer(); });
    f.Operation("StopTimer", [this] { StopTimer(); });
}

}  // namespace engine

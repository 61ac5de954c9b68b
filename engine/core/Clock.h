#pragma once
#include <cstdint>

namespace engine {

// The scene's time. `delta` is the scaled duration of the current frame in seconds (the
// fixed step while physics steps run).
struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float timeScale = 1.0f;
    float fixedDelta = 1.0f / 60.0f;
    double time = 0.0;      // scaled seconds since the scene's clock started
    uint64_t frame = 0;     // the current frame's number, from 1
};

}  // namespace engine

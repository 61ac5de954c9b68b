#pragma once
#include <vector>

namespace engine {

// A short mono sound in samples of -1..1 at `rate` samples a second.
struct SoundClip {
    int rate = 44100;
    std::vector<float> samples;

    float Seconds() const { return rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0.0f; }
};

}  // namespace engine

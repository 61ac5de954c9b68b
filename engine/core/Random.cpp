#include "engine/core/Random.h"

namespace engine {

// Written out rather than taken from <random>'s distributions, whose results differ
// between standard libraries; a seed must replay the same run everywhere.
float Random::Range(float min, float max) {
    double u = static_cast<double>(Next()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float len2 = glm::dot(p, p);
        if (len2 > 1e-4f && len2 <= 1.0f) return p / std::sqrt(len2);
    }
}

}  // namespace engine

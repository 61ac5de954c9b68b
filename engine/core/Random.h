#pragma once
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

// The scene's seeded random source: a run is reproducible from its seed.
class Random {
public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }

    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Uniform in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    // Uniform inside the unit circle (x, y).
    glm::vec2 InsideUnitCircle();
    // Uniform on the unit sphere.
    glm::vec3 OnUnitSphere();

private:
    std::mt19937 engine_;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

// The scene's seeded random source: a run is reproducible from its seed.
class Random {
public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void Seed(uint32_t seed) {
        engine_.seed(seed);
        draws_ = 0;
    }
    // How many numbers were drawn since the last seeding; seeding again and skipping that many
    // brings the source back to where it is now (how a replay starts in the middle of a run).
    uint64_t Draws() const { return draws_; }
    void Skip(uint64_t draws) {
        engine_.discard(draws);
        draws_ += draws;
    }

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
    uint32_t Next() {
        ++draws_;
        return static_cast<uint32_t>(engine_());
    }

    std::mt19937 engine_;
    uint64_t draws_ = 0;
};

}  // namespace engine

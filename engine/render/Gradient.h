#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"

namespace engine {

struct GradientKey {
    float time = 0.0f;  // 0..1
    glm::vec4 color{1.0f};

    void Reflect(Fields& f) {
        f.Field("time", time, {.min = 0, .max = 1});
        f.Field("color", color);
    }
};

// Colours along 0..1, blended linearly between keys; before the first key and after the last
// it holds their colours. Keys are authored in time order.
struct Gradient {
    std::vector<GradientKey> keys;

    glm::vec4 Evaluate(float t) const;
    void Reflect(Fields& f) { f.Field("keys", keys); }
};

// How a particle effect colours its particles: one colour, a gradient, for each particle a
// random mix between two colours or between two gradients, or a random point of the gradient
// (confetti of a few colours: a gradient whose keys come in equal pairs).
struct ParticleColor {
    enum class Mode { Color, Gradient, TwoColors, TwoGradients, RandomColor };

    Mode mode = Mode::Color;
    glm::vec4 color{1.0f};
    glm::vec4 colorMax{1.0f};
    Gradient gradient;
    Gradient gradientMax;

    // `t` runs along the gradients; `pick` (0..1, fixed per particle) chooses the mix.
    glm::vec4 Evaluate(float t, float pick) const;
    void Reflect(Fields& f);
};

std::span<const EnumEntry> EnumEntriesOf(ParticleColor::Mode);

}  // namespace engine

/*
 * Looks colours up along a list of keys, and builds on that lookup to colour a particle from its
 * place along the gradient and its fixed random pick.
 */
#include "engine/render/Gradient.h"

#include <array>

namespace engine {

glm::vec4 Gradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    // Finds the first key at or after t; with keys at 0.2 and 0.6, t = 0.3 mixes in a quarter of
    // the later colour. Two keys at one time make a hard step, and the earlier one wins exactly on
    // it.
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

glm::vec4 ParticleColor::Evaluate(float t, float pick) const {
    switch (mode) {
        case Mode::Color: return color;
        case Mode::Gradient: return gradient.Evaluate(t);
        case Mode::TwoColors: return glm::mix(color, colorMax, pick);
        case Mode::TwoGradients: return glm::mix(gradient.Evaluate(t), gradientMax.Evaluate(t), pick);
        // Here pick is the position on the gradient, so the colour does not change with t.
        case Mode::RandomColor: return gradient.Evaluate(pick);
    }
    return color;
}

void ParticleColor::Reflect(Fields& f) {
    f.Field("mode", mode);
    f.Field("color", color);
    f.Field("colorMax", colorMax);
    f.Field("gradient", gradient);
    f.Field("gradientMax", gradientMax);
}

// The argument only selects the overload; the table is static, so the returned span stays valid.
std::span<const EnumEntry> EnumEntriesOf(ParticleColor::Mode) {
    static constexpr std::array<EnumEntry, 5> entries{{
        {"Color", static_cast<int>(ParticleColor::Mode::Color)},
        {"Gradient", static_cast<int>(ParticleColor::Mode::Gradient)},
        {"TwoColors", static_cast<int>(ParticleColor::Mode::TwoColors)},
        {"TwoGradients", static_cast<int>(ParticleColor::Mode::TwoGradients)},
        {"RandomColor", static_cast<int>(ParticleColor::Mode::RandomColor)},
    }};
    return entries;
}

}  // namespace engine

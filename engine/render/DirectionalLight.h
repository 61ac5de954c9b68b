#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// Sunlight: parallel rays along the node's forward axis, with soft shadows, and a sky and a
// ground colour that light what the sun does not reach.
class DirectionalLight : public Component {
public:
    glm::vec3 color{1.0f, 0.95f, 0.86f};
    float intensity = 0.65f;
    glm::vec3 skyColor{0.52f, 0.60f, 0.72f};
    glm::vec3 groundColor{0.42f, 0.38f, 0.33f};
    float shadowStrength = 0.6f;  // 0: no shadows, 1: shadowed parts get only the sky and ground light

    glm::vec3 Direction() const { return Node().Forward(); }

    void Reflect(Fields& f) override {
        f.Field("color", color);
        f.Field("intensity", intensity, {.min = 0});
        f.Field("skyColor", skyColor);
        f.Field("groundColor", groundColor);
        f.Field("shadowStrength", shadowStrength, {.min = 0, .max = 1});
    }
};

}  // namespace engine

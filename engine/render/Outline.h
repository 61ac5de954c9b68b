#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Draws a dark rim round every mesh below this object (not its own), so what it holds stands
// out from what surrounds it: a character's stack of bricks against a body of the same colour.
class Outline : public Component {
public:
    glm::vec4 color{0.1f, 0.08f, 0.16f, 1.0f};
    float width = 0.2f;  // the rim's share of each mesh's size

    void Reflect(Fields& f) override {
        f.Field("color", color);
        f.Field("width", width, {.min = 0, .max = 1});
    }
};

}  // namespace engine

#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A text label of the user interface. Its object's active flag shows or hides it.
class UIText : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 32.0f;
    glm::vec2 anchor{0.5f, 0.5f};  // place on the screen, 0..1 from the top left
    glm::vec4 outlineColor{0.08f, 0.12f, 0.28f, 0.6f};  // a rim round the letters; clear: none

    void SetText(std::string value) { text = std::move(value); }

    void Reflect(Fields& f) override {
        f.Field("text", text);
        f.Field("color", color);
        f.Field("fontSize", fontSize, {.min = 1});
        f.Field("anchor", anchor);
        f.Field("outlineColor", outlineColor);
    }
};

}  // namespace engine

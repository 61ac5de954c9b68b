#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/OperationBinding.h"
#include "engine/core/Scene.h"

namespace engine {

// A button, or a whole-screen tap area when `fullScreen` is set. A click calls the authored
// bindings in order.
class UIButton : public Component {
public:
    std::string label;
    bool fullScreen = false;
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.0f};  // points from the anchor
    glm::vec2 size{320.0f, 96.0f};
    glm::vec4 color{1.0f, 0.8f, 0.2f, 1.0f};
    std::vector<OperationBinding> onClick;

    // What a press on the button does; the window's UI calls it, and headless runs may too,
    // also outside a frame: a reload that a binding asks for waits until the last binding ran.
    // It sounds the tap first.
    void Click();

    void Reflect(Fields& f) override {
        f.Field("label", label);
        f.Field("fullScreen", fullScreen);
        f.Field("anchor", anchor);
        f.Field("offset", offset);
        f.Field("size", size);
        f.Field("color", color);
        f.Field("onClick", onClick);
        f.Operation("Click", [this] { Click(); });
    }
};

}  // namespace engine

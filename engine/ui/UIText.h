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
    glm::vec2 offset{0.0f};        // points from the anchor
    glm::vec4 outlineColor{0.08f, 0.12f, 0.28f, 0.6f};  // a rim round the letters; clear: none
    // Pins the label over a scene object instead of at `anchor`, as UIImage does; a pinned
    // label is hidden while that object is inactive or gone.
    Ref<Transform> worldFollow;
    glm::vec3 worldOffset{0.0f};

    void SetText(std::string value) { text = std::move(value); }
    void Follow(Transform* target) {
        worldFollow = target;
        pinned_ = target != nullptr;
    }
    bool Pinned() const { return pinned_; }

    void OnCreate() override { pinned_ = static_cast<bool>(worldFollow); }

    void Reflect(Fields& f) override {
        f.Field("text", text);
        f.Field("color", color);
        f.Field("fontSize", fontSize, {.min = 1});
        f.Field("anchor", anchor);
        f.Field("offset", offset);
        f.Field("outlineColor", outlineColor);
        f.Field("worldFollow", worldFollow);
        f.Field("worldOffset", worldOffset);
    }

private:
    bool pinned_ = false;
};

}  // namespace engine

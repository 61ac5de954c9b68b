#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"

namespace engine {

// How a renderer's surface is shaded. Every renderer owns its own instance, so recolouring
// one brick never recolours another. The shader knows two named properties:
//   "_MainColor"  (colour) tints the mesh's tintable parts; alpha below 1 draws it see-through
//   "_FillAmount" (float)  0..1: the part of the body, from the bottom up, drawn in full colour;
//                          above it the body is drawn dimmed (a recharging bomb)
// Scene data authors them under those names.
class Material {
public:
    static constexpr std::string_view MainColor = "_MainColor";
    static constexpr std::string_view FillAmount = "_FillAmount";

    // Setting or reading a property the shader does not know does nothing and reads as zero,
    // so a typo shows as an unchanged look rather than a crash.
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // Shorthands for the main colour.
    glm::vec4 Color() const { return mainColor_; }
    void SetColor(const glm::vec4& value) { mainColor_ = value; }

    void Reflect(Fields& f);

private:
    glm::vec4 mainColor_{1.0f};
    float fillAmount_ = 1.0f;
};

}  // namespace engine

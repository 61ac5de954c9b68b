/*
 * Maps property names to two stored values by exact comparison; the same names serve as the
 * reflected field names.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    if (property == MainColor) mainColor_ = value;
}

glm::vec4 Material::GetColor(std::string_view property) const {
    return property == MainColor ? mainColor_ : glm::vec4(0.0f);
}

void Material::SetFloat(std::string_view property, float value) {
    if (property == FillAmount) fillAmount_ = value;
}

float Material::GetFloat(std::string_view property) const { return property == FillAmount ? fillAmount_ : 0.0f; }

// True for either kind of property, so it does not promise that GetFloat knows the name: asked for
// MainColor, that returns 0.
bool Material::HasProperty(std::string_view property) const { return property == MainColor || property == FillAmount; }

void Material::Reflect(Fields& f) {
    f.Field(MainColor, mainColor_);
    f.Field(FillAmount, fillAmount_);
}

}  // namespace engine

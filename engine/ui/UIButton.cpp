/*
 * Plays the tap sound if the scene provides services, then invokes the bindings in order while a
 * scene hold is in place.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/Scene.h"
#include "engine/services/Services.h"

namespace engine {

void UIButton::Click() {
    if (Services* services = GetScene().Provided<Services>()) services->audio.Play("tap");
    Scene::Hold hold(GetScene());
    for (const auto& binding : onClick) binding.Invoke();
}

}  // namespace engine

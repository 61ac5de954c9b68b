#include "game/core/GameSounds.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"

namespace GameSounds {

namespace {
// Distances from the camera, in world units: full volume up to the near one, fading to the
// floor at the far one.
constexpr float Near = 16.0f;
constexpr float Far = 45.0f;
constexpr float Floor = 0.2f;
}  // namespace

void Play(const engine::Component& from, std::string_view name, float pitch) {
    if (engine::Services* services = from.GetScene().Provided<engine::Services>()) services->audio.Play(name, pitch);
}

void PlayAt(const engine::Component& from, std::string_view name, glm::vec3 where, float pitch) {
    engine::Services* services = from.GetScene().Provided<engine::Services>();
    if (!services) return;
    float volume = 1.0f;
    if (const engine::Camera* camera = engine::Camera::Main(from.GetScene())) {
        const float d = glm::length(camera->Node().Position() - where);
        volume = std::clamp(1.0f - (d - Near) / (Far - Near), Floor, 1.0f);
    }
    services->audio.Play(name, pitch, volume);
}

}  // namespace GameSounds

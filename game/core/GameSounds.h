#pragma once
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Component;
}

// The game's sounds go through the scene's audio service (nothing plays where there is none).
namespace GameSounds {

// A sound of the player's own doing, or of the screens: full volume wherever it happens.
void Play(const engine::Component& from, std::string_view name, float pitch = 1.0f);
// A sound at a place in the world: quieter the farther it is from the camera, so the
// opponents' doings stay in the background.
void PlayAt(const engine::Component& from, std::string_view name, glm::vec3 where, float pitch = 1.0f);

}  // namespace GameSounds

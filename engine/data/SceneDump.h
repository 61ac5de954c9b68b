#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/ComponentTypes.h"

namespace engine {

class GameObject;
class Scene;

// Writes an object tree with its components' current field values in the scene file format,
// for inspection; loading what it writes gives the same values. References are written as
// "/" paths from the scene's top, templates as absolute file paths, rotations as quaternions.
nlohmann::ordered_json DumpObject(const GameObject& object, const ComponentTypes& types);
// The scene's settings and every top object.
nlohmann::ordered_json DumpScene(const Scene& scene, const ComponentTypes& types);

}  // namespace engine

#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentTypes.h"
#include "engine/data/ObjectData.h"

namespace engine {

// Reads one object entry of a scene or template file and its children, checking every key;
// component fields are moved out of `entry` as they are and checked when the tree is built.
// `where` names the entry in errors until its name is known ("objects[2]"); `parentPath` is
// the parent's path in the file, empty at the top.
ObjectData ParseObject(nlohmann::ordered_json& entry, const std::string& file, const std::string& parentPath,
                       const std::string& where, const ComponentTypes& types);

}  // namespace engine

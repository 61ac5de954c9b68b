#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/ObjectData.h"
#include "engine/data/SourceFile.h"

namespace engine {

class TemplateLibrary;

// Reads one object entry of a scene or template file and its children, checking every key;
// component fields are moved out of `entry` as they are and checked when the tree is built.
// `where` names the entry in errors until its name is known ("objects[2]"); `parentPath` is
// the parent's path in the file, empty at the top. An entry with a "template" key starts as
// a copy of that template (loaded through `library`) and states what differs.
ObjectData ParseObject(nlohmann::ordered_json& entry, const SourceFile& file, const std::string& parentPath,
                       const std::string& where, TemplateLibrary& library);

}  // namespace engine

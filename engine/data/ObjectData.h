#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentTypes.h"
#include "engine/data/SourceFile.h"

namespace engine {

// A component as its file gives it. The field values stay JSON (checked when the file is
// loaded); the component's Reflect applies them each time the object is built.
struct ComponentData {
    const ComponentTypes::Type* type = nullptr;
    bool enabled = true;
    nlohmann::ordered_json fields;  // field name -> value, in file order
};

// A scene object as its file gives it.
struct ObjectData {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
    // Set on the root of a copy of a template placed in a file: inside it, paths work as in
    // the template (relative ones start at this object, template paths at the template's file).
    const SourceFile* instanceOf = nullptr;
};

}  // namespace engine

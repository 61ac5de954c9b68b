#include "engine/data/ObjectParser.h"

#include <cmath>

#include "engine/data/DataError.h"
#include "engine/data/JsonValues.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

constexpr float kMaxPosition = 100000.0f;
constexpr float kMaxScale = 10000.0f;

std::string Indexed(std::string_view list, size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

ComponentData ParseComponent(Json& entry, const std::string& file, const std::string& objectPath, size_t index,
                             const ComponentTypes& types) {
    const std::string where = Indexed("components", index);
    if (!entry.is_object()) throw DataError({file, objectPath, where, "expected an object"});
    auto type = entry.find("type");
    if (type == entry.end()) throw DataError({file, objectPath, where, "missing \"type\""});
    if (!type->is_string()) throw DataError({file, objectPath, where, "type", "expected a string"});
    const std::string typeName = type->get<std::string>();
    ComponentData component;
    component.type = types.Find(typeName);
    if (!component.type) throw DataError({file, objectPath, where, "unknown component type " + Quoted(typeName)});
    entry.erase(type);
    if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean()) throw DataError({file, objectPath, typeName, "enabled", "expected a boolean"});
        component.enabled = enabled->get<bool>();
        entry.erase(enabled);
    }
    component.fields = std::move(entry);
    return component;
}
}  // namespace

ObjectData ParseObject(Json& entry, const std::string& file, const std::string& parentPath, const std::string& where,
                       const ComponentTypes& types) {
    const std::string unnamed = parentPath.empty() ? where : parentPath + "/" + where;
    if (!entry.is_object()) throw DataError({file, unnamed, "expected an object"});
    auto name = entry.find("name");
    if (name == entry.end()) throw DataError({file, unnamed, "missing \"name\""});
    if (!name->is_string()) throw DataError({file, unnamed, "name", "expected a string"});
    ObjectData object;
    object.name = name->get<std::string>();
    // References are paths of names.
    if (object.name.empty() || object.name == "." || object.name.find('/') != std::string::npos)
        throw DataError({file, unnamed, "name", "must not be empty or \".\", nor contain \"/\""});
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;

    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        Json& value = it.value();
        if (key == "name") continue;
        if (key == "tag") {
            if (!value.is_string()) throw DataError({file, path, key, "expected a string"});
            object.tag = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) throw DataError({file, path, key, "expected a boolean"});
            object.active = value.get<bool>();
        } else if (key == "position" || key == "scale") {
            const bool position = key == "position";
            glm::vec3& v = position ? object.position : object.scale;
            if (!ReadFloats(value, std::span(&v.x, 3))) throw DataError({file, path, key, "expected an array of 3 numbers"});
            // Beyond these the physics loses its precision and the navigation grid its size.
            const float limit = position ? kMaxPosition : kMaxScale;
            for (int i = 0; i < 3; ++i)
                if (!(std::abs(v[i]) <= limit))
                    throw DataError({file, path, key + "[" + std::to_string(i) + "]",
                                     value[i].dump() + " is outside -" + FormatNumber(limit) + " to " + FormatNumber(limit)});
        } else if (key == "rotation") {
            if (!ReadRotation(value, object.rotation)) throw DataError({file, path, key, kRotationExpected});
        } else if (key == "components") {
            if (!value.is_array()) throw DataError({file, path, key, "expected an array"});
            for (size_t i = 0; i < value.size(); ++i)
                object.components.push_back(ParseComponent(value[i], file, path, i, types));
        } else if (key == "children") {
            if (!value.is_array()) throw DataError({file, path, key, "expected an array"});
            for (size_t i = 0; i < value.size(); ++i)
                object.children.push_back(ParseObject(value[i], file, path, Indexed("children", i), types));
        } else {
            throw DataError({file, path, "unknown key " + Quoted(key)});
        }
    }
    return object;
}

}  // namespace engine

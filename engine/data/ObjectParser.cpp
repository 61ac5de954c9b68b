/*
 * Turns one object entry of a scene or template file into an ObjectData tree, throwing DataError
 * at the first thing that does not fit. ParseObject starts a Parser, whose Into applies the
 * entry's keys to an object that holds either plain defaults or a copy of a template's root.
 * Components and Children handle the lists, and Children calls Into again for each nested entry.
 * The merging flag travels down with the calls and decides whether a list entry may change
 * something the object already has. Component fields are moved out of the JSON, so an entry can be
 * parsed only once.
 */
#include "engine/data/ObjectParser.h"

#include <algorithm>
#include <cmath>

#include "engine/data/DataError.h"
#include "engine/data/JsonValues.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

constexpr float kMaxPosition = 100000.0f;
constexpr float kMaxScale = 10000.0f;

std::string Indexed(std::string_view list, size_t index) { return std::string(list) + "[" + std::to_string(index) + "]"; }

// Holds what stays the same through the recursion; source and library are references, so a Parser
// must not outlive the call that made it.
struct Parser {
    const SourceFile& source;
    const std::string file;
    TemplateLibrary& library;

    // `merging`: `object` is (part of) a copy of a template, and the entry states what differs.
    void Into(Json& entry, ObjectData& object, const std::string& parentPath, const std::string& where, bool merging);

private:
    ComponentData Component(Json& entry, const std::string& objectPath, size_t index, bool& enabledGiven) const;
    ObjectData FromTemplate(const Json& name, const std::string& unnamed) const;
    void Components(Json& list, ObjectData& object, const std::string& path, bool merging) const;
    void Children(Json& list, ObjectData& object, const std::string& path, bool merging);
};

// Strips "type" and "enabled" from the entry so that what remains is exactly the fields.
// enabledGiven tells an absent "enabled" from an explicit true, which component.enabled alone
// cannot show.
ComponentData Parser::Component(Json& entry, const std::string& objectPath, size_t index, bool& enabledGiven) const {
    const std::string where = Indexed("components", index);
    if (!entry.is_object()) throw DataError({file, objectPath, where, "expected an object"});
    auto type = entry.find("type");
    if (type == entry.end()) throw DataError({file, objectPath, where, "missing \"type\""});
    if (!type->is_string()) throw DataError({file, objectPath, where, "type", "expected a string"});
    const std::string typeName = type->get<std::string>();
    ComponentData component;
    component.type = library.Types().Find(typeName);
    if (!component.type) throw DataError({file, objectPath, where, "unknown component type " + Quoted(typeName)});
    // typeName was copied first because this destroys the string. Erasing also invalidates
    // iterators into the entry, so "enabled" is looked up only afterwards. A "type" left in would
    // later be refused by ReadFields as an unknown field.
    entry.erase(type);
    enabledGiven = false;
    if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean()) throw DataError({file, objectPath, typeName, "enabled", "expected a boolean"});
        component.enabled = enabled->get<bool>();
        enabledGiven = true;
        entry.erase(enabled);
    }
    component.fields = std::move(entry);
    return component;
}

ObjectData Parser::FromTemplate(const Json& name, const std::string& unnamed) const {
    if (!name.is_string()) throw DataError({file, unnamed, "template", "expected a template file path"});
    const SourceFile found = source.Resolve(name.get<std::string>());
    // Tested before Load, so a path outside the library's reach is refused without being loaded.
    if (!library.Reaches(found)) throw DataError({file, unnamed, "template", OutsideMessage(found)});
    const SceneTemplate* copied = library.Load(found);
    if (!copied) throw DataError({file, unnamed, "template", "cannot open template file " + Quoted(found.shown.string())});
    // A copy of the whole tree, so the changes an entry makes to it do not show in the template or
    // in its other copies.
    ObjectData object = copied->Root();
    object.instanceOf = &copied->File();
    return object;
}

void Parser::Components(Json& list, ObjectData& object, const std::string& path, bool merging) const {
    if (!list.is_array()) throw DataError({file, path, "components", "expected an array"});
    for (size_t i = 0; i < list.size(); ++i) {
        bool enabledGiven;
        ComponentData component = Component(list[i], path, i, enabledGiven);
        // Finds the first component of the type, including one appended by an earlier entry of
        // this list. When merging, two entries of a type the template lacks therefore end up as
        // one component; in a plain object they stay two.
        auto same = std::find_if(object.components.begin(), object.components.end(),
                                 [&](const ComponentData& c) { return c.type == component.type; });
        if (!merging || same == object.components.end()) {
            object.components.push_back(std::move(component));
            continue;
        }
        // The template's component of that type takes the fields given here.
        if (enabledGiven) same->enabled = component.enabled;
        // A field is replaced whole, not merged deeper: {"speed": 2, "path": [1, 2]} changed by
        // {"path": [3]} becomes {"speed": 2, "path": [3]}.
        for (auto it = component.fields.begin(); it != component.fields.end(); ++it) same->fields[it.key()] = std::move(it.value());
    }
}

void Parser::Children(Json& list, ObjectData& object, const std::string& path, bool merging) {
    if (!list.is_array()) throw DataError({file, path, "children", "expected an array"});
    for (size_t i = 0; i < list.size(); ++i) {
        Json& entry = list[i];
        const std::string where = Indexed("children", i);
        // In a copy, a child named like one of the template's (and not a copy itself) changes that child.
        if (merging && entry.is_object() && !entry.contains("template")) {
            auto name = entry.find("name");
            // A missing or non-string name matches nothing and goes on to Into as a new child,
            // which reports the error.
            auto same = name == entry.end() || !name->is_string()
                            ? object.children.end()
                            : std::find_if(object.children.begin(), object.children.end(),
                                           [&](const ObjectData& c) { return c.name == name->get_ref<const std::string&>(); });
            if (same != object.children.end()) {
                // The call changes only the matched child and what lies below it, never
                // object.children itself, so the iterator stays valid.
                Into(entry, *same, path, where, true);
                continue;
            }
        }
        ObjectData child;
        Into(entry, child, path, where, false);
        object.children.push_back(std::move(child));
    }
}

void Parser::Into(Json& entry, ObjectData& object, const std::string& parentPath, const std::string& where,
                  bool merging) {
    // Names the entry by position until its name is known: "Level/Door/children[2]" here,
    // "Level/Door/Handle" in path below.
    const std::string unnamed = parentPath.empty() ? where : parentPath + "/" + where;
    if (!entry.is_object()) throw DataError({file, unnamed, "expected an object"});
    // Handled ahead of the other keys, wherever it stands in the entry, because it overwrites the
    // whole object and would wipe out values already applied.
    if (auto copied = entry.find("template"); copied != entry.end()) {
        object = FromTemplate(*copied, unnamed);
        merging = true;
    }
    auto name = entry.find("name");
    // A copy or a matched child already has a name and keeps it when the entry gives none.
    if (name == entry.end() && !merging) throw DataError({file, unnamed, "missing \"name\""});
    if (name != entry.end()) {
        if (!name->is_string()) throw DataError({file, unnamed, "name", "expected a string"});
        object.name = name->get<std::string>();
        // References are paths of names.
        if (object.name.empty() || object.name == "." || object.name.find('/') != std::string::npos)
            throw DataError({file, unnamed, "name", "must not be empty or \".\", nor contain \"/\""});
    }
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;

    // Keys not given leave the object's value as it is, default or template's. The lists are
    // emptied in place, but no key of the entry is added or removed, so the iterator holds.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        Json& value = it.value();
        if (key == "name" || key == "template") continue;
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
            // Written as a negated <= so that NaN, which fails every comparison, is refused too.
            // The limit itself passes: 100000 is a valid position, 100001 is not.
            for (int i = 0; i < 3; ++i)
                if (!(std::abs(v[i]) <= limit))
                    throw DataError({file, path, key + "[" + std::to_string(i) + "]",
                                     value[i].dump() + " is outside -" + FormatNumber(limit) + " to " + FormatNumber(limit)});
        } else if (key == "rotation") {
            if (!ReadRotation(value, object.rotation)) throw DataError({file, path, key, kRotationExpected});
        } else if (key == "components") {
            Components(value, object, path, merging);
        } else if (key == "children") {
            Children(value, object, path, merging);
        } else {
            throw DataError({file, path, "unknown key " + Quoted(key)});
        }
    }
}
}  // namespace

// An empty parentPath means the object is at the top. The result keeps pointers obtained through
// library (component types, instanceOf), so what they point to must outlive it.
ObjectData ParseObject(Json& entry, const SourceFile& file, const std::string& parentPath, const std::string& where,
                       TemplateLibrary& library) {
    Parser parser{file, file.shown.string(), library};
    ObjectData object;
    parser.Into(entry, object, parentPath, where, false);
    return object;
}

}  // namespace engine

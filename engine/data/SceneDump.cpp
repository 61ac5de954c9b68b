/*
 * Turns live objects back into JSON with the keys that ObjectParser reads. DumpObject writes an
 * object's own state, then lets each living component describe itself through Reflect, with a
 * FieldWriter receiving the fields, and recurses into the children. FieldWriter nests as well:
 * lists and structs make a new writer over a nested JSON value. Floats go through ShortestDouble,
 * so a stored 0.1f shows as 0.1.
 */
#include "engine/data/SceneDump.h"

#include <variant>

#include "engine/core/Scene.h"
#include "engine/data/JsonValues.h"
#include "engine/data/SceneTemplate.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

Json Numbers(const float* values, size_t count) {
    Json array = Json::array();
    for (size_t i = 0; i < count; ++i) array.push_back(ShortestDouble(values[i]));
    return array;
}

Json Rotation(const glm::quat& q) {
    // Data files put w last, whereas glm's quaternion constructor takes it first.
    const float xyzw[] = {q.x, q.y, q.z, q.w};
    return Numbers(xyzw, 4);
}

// Writes each field it is shown into `out`: under its name, or as `out` itself for a list element.
class FieldWriter final : public Fields {
public:
    explicit FieldWriter(Json& out) : out_(out) {}

protected:
    void Value(std::string_view name, FieldValue value, const FieldLimits&) override {
        // The variant holds a pointer to the live field or slot, and its type picks the Write
        // overload.
        Json written = std::visit([](auto* field) { return Write(field); }, value);
        if (name.empty())
            out_ = std::move(written);
        else
            out_[std::string(name)] = std::move(written);
    }

private:
    static Json Write(bool* v) { return *v; }
    static Json Write(int* v) { return *v; }
    static Json Write(float* v) { return ShortestDouble(*v); }
    static Json Write(std::string* v) { return *v; }
    static Json Write(glm::vec2* v) { return Numbers(&v->x, 2); }
    static Json Write(glm::vec3* v) { return Numbers(&v->x, 3); }
    static Json Write(glm::vec4* v) { return Numbers(&v->x, 4); }
    static Json Write(glm::quat* v) { return Rotation(*v); }
    static Json Write(EnumSlot* slot) {
        // The first entry with the current value gives the name; a value with no entry is written
        // as its number.
        for (const EnumEntry& e : slot->Entries())
            if (e.value == slot->Get()) return std::string(e.name);
        return slot->Get();
    }
    static Json Write(RefSlot* slot) {
        const GameObject* target = slot->Target();
        return target ? Json("/" + target->Path()) : Json(nullptr);
    }
    static Json Write(ListSlot* list) {
        Json array = Json::array();
        for (size_t i = 0; i < list->Size(); ++i) {
            // The element is written straight into the array's new slot; the reference stays good
            // because nothing is appended to this array until the visit is over.
            FieldWriter element(array.emplace_back());
            list->VisitElement(i, element, {});
        }
        return array;
    }
    static Json Write(StructSlot* slot) {
        Json object = Json::object();
        FieldWriter fields(object);
        slot->VisitFields(fields);
        return object;
    }
    static Json Write(const Template** t) {
        // An unset template comes out as null, like a reference with no target.
        if (!*t) return nullptr;
        // Any other kind of template was made in code and has no file to name.
        if (auto* fromFile = dynamic_cast<const SceneTemplate*>(*t)) return fromFile->File().absolute.string();
        return (*t)->Name();
    }

    Json& out_;
};
}  // namespace

Json DumpObject(const GameObject& object, const ComponentTypes& types) {
    const Transform& node = object.Node();
    const glm::vec3 position = node.LocalPosition(), scale = node.LocalScale();
    Json out;
    out["name"] = object.Name();
    out["tag"] = object.Tag();
    out["active"] = object.ActiveSelf();
    out["position"] = Numbers(&position.x, 3);
    out["rotation"] = Rotation(node.LocalRotation());
    out["scale"] = Numbers(&scale.x, 3);
    // ordered_json keeps members in a vector, so adding another key can move them: `components` is
    // not used once "children" has been added.
    Json& components = out["components"] = Json::array();
    for (const auto& component : object.Components()) {
        if (!component->Alive()) continue;
        Json& entry = components.emplace_back();
        entry["type"] = types.NameOf(*component);
        entry["enabled"] = component->Enabled();
        // Fields land beside "type" and "enabled", the two keys the parser takes out before
        // treating the rest as fields.
        FieldWriter fields(entry);
        component->Reflect(fields);
    }
    Json& children = out["children"] = Json::array();
    for (const Transform* child : node.Children())
        if (child->Owner().Alive()) children.push_back(DumpObject(child->Owner(), types));
    return out;
}

Json DumpScene(const Scene& scene, const ComponentTypes& types) {
    const SceneSettings& settings = scene.Settings();
    Json out;
    // nlohmann reads a braced list of string-and-value pairs as an object, so this gives three
    // keys and not an array.
    out["settings"] = {{"fixedDelta", ShortestDouble(settings.fixedDelta)},
                       {"seed", settings.seed},
                       {"maxFixedStepsPerFrame", settings.maxFixedStepsPerFrame}};
    Json& objects = out["objects"] = Json::array();
    for (const GameObject* root : scene.Roots()) objects.push_back(DumpObject(*root, types));
    return out;
}

}  // namespace engine

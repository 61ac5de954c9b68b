/*
 * Supplies plain component types whose Reflect methods hand each field, under its authored name,
 * to a Fields visitor. Kitchen covers the breadth of field kinds, including nested Slot values,
 * lists, references and a template pointer, while Marker is a simple target for references.
 * Journal writes its lifecycle calls into a shared global list that tests compare and must clear
 * themselves. RegisterTestTypes has to run before a file naming these types is loaded.
 */
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"

// Small component types with a field of every kind the loader reads, shared by the data tests
// and the loader's fuzz target.
namespace datatest {

using namespace engine;

// The gap between 0 and 5 makes a value differ from its position in the table: "Angry" is entry 1
// but value 5.
enum class Mood { Calm, Angry = 5 };
inline constexpr EnumEntry kMoodEntries[] = {{"Calm", 0}, {"Angry", 5}};
inline std::span<const EnumEntry> EnumEntriesOf(Mood) { return kMoodEntries; }

enum class Plain { A, B, C };  // no names: authored as integers

struct Marker : Component {
    int id = 0;
    void Reflect(Fields& f) override { f.Field("id", id); }
};

// Not a Component: it is a plain value with a non-virtual Reflect, so it can be nested in a
// component both singly and in a vector.
struct Slot {
    int count = 0;
    glm::vec3 offset{0.0f};
    Ref<GameObject> anchor;
    void Reflect(Fields& f) {
        f.Field("count", count, {.min = 0});
        f.Field("offset", offset);
        f.Field("anchor", anchor);
    }
};

struct Kitchen : Component {
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    Plain plain = Plain::A;
    Ref<GameObject> object;
    Ref<Transform> node;
    Ref<Marker> marker;
    std::vector<int> numbers;
    // std::vector<bool> hands out proxy objects instead of bool&, so code that fills list elements
    // by reference cannot treat it like the other vectors.
    std::vector<bool> switches;
    std::vector<Ref<Marker>> markers;
    std::vector<Slot> slots;
    Slot slot;
    const Template* prefab = nullptr;

    void Reflect(Fields& f) override {
        f.Field("flag", flag);
        f.Field("count", count, {.min = 0, .max = 10});
        f.Field("speed", speed, {.min = 0});
        f.Field("label", label);
        f.Field("v2", v2);
        f.Field("v3", v3, {.min = -100, .max = 100});
        f.Field("v4", v4);
        f.Field("turn", turn);
        f.Field("mood", mood);
        f.Field("plain", plain);
        f.Field("object", object);
        f.Field("node", node);
        f.Field("marker", marker);
        f.Field("numbers", numbers, {.max = 99});
        f.Field("switches", switches);
        f.Field("markers", markers);
        f.Field("slots", slots);
        f.Field("slot", slot);
        f.Field("prefab", prefab);
    }
};

// Records its creation steps, and what its reference shows at OnCreate.
inline std::vector<std::string> journal;
struct Journal : Component {
    std::string id;
    Ref<Marker> watched;
    void Reflect(Fields& f) override {
        f.Field("id", id);
        f.Field("watched", watched);
    }
    // An empty reference is tested before it is followed and gives "none"; otherwise the entry
    // reads like "crate.create sees 7".
    void OnCreate() override { journal.push_back(id + ".create sees " + (watched ? std::to_string(watched->id) : "none")); }
    void OnEnable() override { journal.push_back(id + ".enable"); }
};

inline void RegisterTestTypes(ComponentTypes& types) {
    types.Register<Marker>("Marker");
    types.Register<Kitchen>("Kitchen");
    types.Register<Journal>("Journal");
}

}  // namespace datatest

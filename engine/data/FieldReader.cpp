#include "engine/data/FieldReader.h"

#include <algorithm>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonValues.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// A field's place inside its component; turned into text only for an error message.
struct FieldPath {
    // Null for a field of the component itself. The links point at locals of the calls in
    // progress, so a path must not be kept after the read.
    const FieldPath* parent;
    std::string_view name;  // empty: element `index` of the parent
    size_t index = 0;
};

// Builds the text from the outermost link inward: field "waves", element 2, field "count" gives
// "waves[2].count".
std::string Text(const FieldPath* at) {
    if (!at) return {};
    std::string head = Text(at->parent);
    if (at->name.empty()) return head + "[" + std::to_string(at->index) + "]";
    return head.empty() ? std::string(at->name) : head + "." + std::string(at->name);
}

// The object's path inside its file: up to the template root, or to the top of the scene.
std::string PathInFile(const GameObject& object, const GameObject* root) {
    // The root's own name is included, because the loop stops after reaching it: Gun under Turret
    // under the root Base gives "Base/Turret/Gun". With a null root it climbs until a node has no
    // parent.
    std::string path = object.Name();
    for (const GameObject* at = &object; at != root && at->Node().Parent();) {
        at = &at->Node().Parent()->Owner();
        path = at->Name() + "/" + path;
    }
    return path;
}

// Looks at direct children only and takes the first match, so among siblings of the same name the
// earliest wins. Dead objects can still be in the list until the frame ends, hence the Alive test.
GameObject* Child(const GameObject& parent, std::string_view name) {
    for (Transform* child : parent.Node().Children())
        if (child->Owner().Alive() && child->Owner().Name() == name) return &child->Owner();
    return nullptr;
}

// The first object on the way from the top to `object` that an earlier one of the same name
// hides from paths (a path takes the first of repeated names), or null when none does.
const GameObject* Shadowed(const GameObject& object, const std::vector<GameObject*>& roots) {
    const GameObject* shadowed = nullptr;
    for (const GameObject* at = &object; at; at = at->Node().Parent() ? &at->Node().Parent()->Owner() : nullptr) {
        const GameObject* first = nullptr;
        if (const Transform* parent = at->Node().Parent())
            first = Child(parent->Owner(), at->Name());
        else
            for (const GameObject* root : roots)
                if (!first && root->Alive() && root->Name() == at->Name()) first = root;
        if (first != at) shadowed = at;
    }
    return shadowed;
}

// "a/b/c" below `at`; an empty name (as in "a//b" or "a/") finds nothing.
GameObject* Below(GameObject* at, std::string_view path) {
    for (;;) {
        // For "a/b" the first pass finds a and leaves "b"; the second finds no slash, so substr
        // takes the whole rest and the result is returned.
        const size_t slash = path.find('/');
        at = Child(*at, path.substr(0, slash));
        if (!at || slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
}

class Reader {
public:
    Reader(Component& component, const ComponentData& data, const ReadContext& context)
        : component_(component), data_(data), context_(context) {}

    void Read(const Json& value, FieldValue slot, const FieldLimits& limits, const FieldPath& at) {
        // The slot holds a pointer to the field, and the pointer's type selects the overload.
        std::visit([&](auto* target) { ReadInto(value, target, limits, at); }, slot);
    }

    // Reads the fields a Reflect visits from a JSON object; every key must name one of them.
    template <class Visit>
    void ReadObject(const Json& object, const FieldPath* at, bool component, Visit&& visit);

    bool Checking() const { return context_.checking; }

    // With a null `at` the field text is empty and drops out of the message, as for an unknown key
    // directly in the component.
    [[noreturn]] void Fail(const FieldPath* at, std::string_view what) const {
        throw DataError({context_.file.shown.string(), PathInFile(component_.Owner(), context_.fileRoot),
                         data_.type->name, Text(at), what});
    }

private:
    // Both bounds are inclusive, and a bound that is not set is not checked.
    void CheckLimits(double number, const Json& value, const FieldLimits& limits, const FieldPath& at) const {
        if (limits.min && number < *limits.min)
            Fail(&at, value.dump() + " is below the minimum " + FormatNumber(*limits.min));
        if (limits.max && number > *limits.max)
            Fail(&at, value.dump() + " is above the maximum " + FormatNumber(*limits.max));
    }

    void ReadInto(const Json& value, bool* out, const FieldLimits&, const FieldPath& at) const {
        if (!value.is_boolean()) Fail(&at, "expected a boolean");
        *out = value.get<bool>();
    }

    void ReadInto(const Json& value, int* out, const FieldLimits& limits, const FieldPath& at) const {
        // A failed read has two causes: an integer that does not fit gives "out of range", while
        // text or a fraction gives "expected an integer".
        if (!ReadInt(value, *out)) Fail(&at, value.is_number_integer() ? "out of range" : "expected an integer");
        CheckLimits(*out, value, limits, at);
    }

    void ReadInto(const Json& value, float* out, const FieldLimits& limits, const FieldPath& at) const {
        if (!ReadFloat(value, *out)) Fail(&at, value.is_number() ? "out of range" : "expected a number");
        CheckLimits(*out, value, limits, at);  // the stored value, so a written file reads back the same
    }

    void ReadInto(const Json& value, std::string* out, const FieldLimits&, const FieldPath& at) const {
        if (!value.is_string()) Fail(&at, "expected a string");
        *out = value.get<std::string>();
    }

    // Limits apply to each number separately, and an error names the element, such as "offset[1]".
    // Writing through `out` relies on the vector's members lying one after another from x.
    template <int N>
    void ReadVector(const Json& value, float* out, const FieldLimits& limits, const FieldPath& at) const {
        if (!value.is_array() || value.size() != N) Fail(&at, "expected an array of " + std::to_string(N) + " numbers");
        for (size_t i = 0; i < N; ++i) ReadInto(value[i], &out[i], limits, FieldPath{&at, {}, i});
    }
    void ReadInto(const Json& v, glm::vec2* out, const FieldLimits& l, const FieldPath& at) const { ReadVector<2>(v, &out->x, l, at); }
    void ReadInto(const Json& v, glm::vec3* out, const FieldLimits& l, const FieldPath& at) const { ReadVector<3>(v, &out->x, l, at); }
    void ReadInto(const Json& v, glm::vec4* out, const FieldLimits& l, const FieldPath& at) const { ReadVector<4>(v, &out->x, l, at); }

    void ReadInto(const Json& value, glm::quat* out, const FieldLimits&, const FieldPath& at) const {
        if (!ReadRotation(value, *out)) Fail(&at, kRotationExpected);
    }

    // Accepts an entry's name or its number. An enum that lists no entries takes integers only,
    // held just to the limits.
    void ReadInto(const Json& value, EnumSlot* slot, const FieldLimits& limits, const FieldPath& at) const {
        const auto entries = slot->Entries();
        // Lists the choices for a message: "Idle, Chase" for a wrong name, "Idle (0), Chase (1)"
        // where a number would do too.
        auto names = [&](bool numbered) {
            std::string list;
            for (const EnumEntry& e : entries)
                list += (list.empty() ? "" : ", ") + std::string(e.name) + (numbered ? " (" + std::to_string(e.value) + ")" : "");
            return list;
        };
        // Without entries there are no names to match, so a string falls through to the integer
        // read and fails there.
        if (value.is_string() && !entries.empty()) {
            for (const EnumEntry& e : entries)
                if (e.name == value.get_ref<const std::string&>()) return slot->Set(e.value);
            Fail(&at, value.dump() + " is not one of " + names(false));
        }
        int number;
        if (!ReadInt(value, number)) Fail(&at, entries.empty() ? "expected an integer" : "expected one of " + names(true));
        CheckLimits(number, value, limits, at);
        // A number no entry has would leave the enum holding a value the code never handles.
        if (!entries.empty() && std::none_of(entries.begin(), entries.end(), [&](const EnumEntry& e) { return e.value == number; }))
            Fail(&at, value.dump() + " is not one of " + names(true));
        slot->Set(number);
    }

    void ReadInto(const Json& value, RefSlot* slot, const FieldLimits&, const FieldPath& at) const {
        if (value.is_null()) {
            slot->Assign(nullptr);
            return;
        }
        if (!value.is_string()) Fail(&at, "expected an object path or null");
        const std::string& path = value.get_ref<const std::string&>();
        GameObject* target = Resolve(path);
        if (!target) {
            if (context_.checking) Fail(&at, Quoted(path) + " names no object");
            slot->Assign(nullptr);
        } else if (!slot->Assign(target) && context_.checking) {
            Fail(&at, Quoted(path) + " has no " + std::string(slot->Wanted()));
        } else if (context_.checking && InsideCopyInScene()) {
            CheckNameable(*target, path, at);
        }
    }

    void ReadInto(const Json& value, const Template** out, const FieldLimits&, const FieldPath& at) const {
        if (value.is_null()) {
            *out = nullptr;
            return;
        }
        if (!value.is_string()) Fail(&at, "expected a template file path or null");
        const SourceFile file = context_.templatesFrom.Resolve(value.get_ref<const std::string&>());
        if (context_.checking && !context_.library.Reaches(file)) Fail(&at, OutsideMessage(file));
        *out = context_.checking ? context_.library.Load(file) : context_.library.Find(file.absolute);
        if (!*out) Fail(&at, "cannot open template file " + Quoted(file.shown.string()));
    }

    void ReadInto(const Json& value, ListSlot* list, const FieldLimits& limits, const FieldPath& at);
    // Passes false for `component`, so a struct may have fields called "type" or "enabled".
    void ReadInto(const Json& value, StructSlot* slot, const FieldLimits&, const FieldPath& at) {
        if (!value.is_object()) Fail(&at, "expected an object");
        ReadObject(value, &at, false, [&](Fields& fields) { slot->VisitFields(fields); });
    }

    // Paths inside a copy start at the copy; the rest of the scene file reaches every object
    // from the top, and so always the first of repeated names.
    bool InsideCopyInScene() const { return context_.templateRoot && !context_.fileRoot && context_.sceneRoots; }

    // A scene reaches its objects by path from the top (as its written form does), so a copy's
    // reference to an object that a same-named sibling hides could not be written down again.
    void CheckNameable(const GameObject& target, std::string_view path, const FieldPath& at) const {
        if (const GameObject* hidden = Shadowed(target, *context_.sceneRoots))
            Fail(&at, Quoted(path) + " reaches " + Quoted(hidden->Path()) + ", which an earlier object of the same name "
                      "hides from paths; give it a name of its own");
    }

    // In a template, "Door" starts below the template root and "/Door" at the top of the scene; in
    // a scene file, which has no template root, both mean the same. "." is the template root
    // itself, so in a scene file it resolves to null.
    GameObject* Resolve(std::string_view path) const {
        if (path == ".") return context_.templateRoot;
        const bool fromScene = path.starts_with('/');
        if (fromScene) path.remove_prefix(1);
        if (context_.templateRoot && !fromScene) return Below(context_.templateRoot, path);
        if (!context_.sceneRoots) return context_.scene.Find(path);
        // For "Door/Handle" this picks the first live root named Door and searches below it for
        // Handle. The search ends with that root, even if a later one of the same name has the
        // child.
        const size_t slash = path.find('/');
        for (GameObject* root : *context_.sceneRoots)
            if (root->Alive() && root->Name() == path.substr(0, slash))
                return slash == std::string_view::npos ? root : Below(root, path.substr(slash + 1));
        return nullptr;
    }

    Component& component_;
    const ComponentData& data_;
    const ReadContext& context_;
};

// The visitor for a component or struct: each field it declares takes its value from the key
// of the same name, when the object has one.
class ObjectFields final : public Fields {
public:
    ObjectFields(Reader& reader, const Json& object, const FieldPath* at, bool component)
        : reader_(reader), object_(object), at_(at), component_(component) {}

    // Meaningful only after the visit, when `used_` holds the keys that fields have claimed; a key
    // left over is most often a misspelled field name.
    void CheckAllKnown() const {
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (std::find(used_.begin(), used_.end(), it.key()) == used_.end())
                reader_.Fail(at_, "unknown field " + Quoted(it.key()));
    }

protected:
    // The reserved names are refused before the lookup, so a clashing field shows up even when the
    // file has no such key.
    void Value(std::string_view name, FieldValue value, const FieldLimits& limits) override {
        const FieldPath at{at_, name};
        // These keys sit beside the fields, so no field may take their names.
        if (component_ && (name == "type" || name == "enabled")) reader_.Fail(&at, "this field name is kept for scene data");
        auto it = object_.find(name);
        // A missing key is no error: the field keeps the value it already had, normally its
        // default.
        if (it == object_.end()) return;
        // The stored view points into the object's own key, so the JSON must stay unchanged while
        // this visitor is in use.
        used_.push_back(it.key());
        reader_.Read(*it, value, limits, at);
    }
    // Runs at the point where Reflect declares the check, so it sees the fields visited before it
    // already filled. An empty problem text means the entry passed.
    void CheckEntry(std::string_view field, const CheckSlot& check) override {
        if (!reader_.Checking()) return;
        if (std::string problem = check.Problem(); !problem.empty()) {
            const FieldPath at{at_, field};
            reader_.Fail(&at, problem);
        }
    }

private:
    Reader& reader_;
    const Json& object_;
    const FieldPath* at_;
    bool component_;
    std::vector<std::string_view> used_;
};

// The visitor for one list element: whatever it declares takes the element's value.
class ElementField final : public Fields {
public:
    ElementField(Reader& reader, const Json& element, const FieldPath& at) : reader_(reader), element_(element), at_(at) {}

protected:
    // The name is ignored because an array element has no key; the path already carries its index.
    void Value(std::string_view, FieldValue value, const FieldLimits& limits) override {
        reader_.Read(element_, value, limits, at_);
    }

private:
    Reader& reader_;
    const Json& element_;
    const FieldPath& at_;
};

// Defined down here because it needs the complete ObjectFields class.
template <class Visit>
void Reader::ReadObject(const Json& object, const FieldPath* at, bool component, Visit&& visit) {
    ObjectFields fields(*this, object, at, component);
    visit(fields);
    fields.CheckAllKnown();
}

void Reader::ReadInto(const Json& value, ListSlot* list, const FieldLimits& limits, const FieldPath& at) {
    if (!value.is_array()) Fail(&at, "expected an array");
    // Sized first so that each index exists when it is visited. An empty array therefore empties
    // the list, while a missing key leaves it alone.
    list->Resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const FieldPath element{&at, {}, i};
        ElementField field(*this, value[i], element);
        // The list's limits are handed on to each element, so a minimum of 0 on a list of numbers
        // bounds every number in it.
        list->VisitElement(i, field, limits);
    }
}
}  // namespace

void ReadFields(Component& component, const ComponentData& data, const ReadContext& context) {
    Reader reader(component, data, context);
    // The null path marks the component's top level, and true turns on the refusal of reserved
    // field names.
    reader.ReadObject(data.fields, nullptr, true, [&](Fields& fields) { component.Reflect(fields); });
}

}  // namespace engine

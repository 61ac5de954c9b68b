/*
 * Writes a component's authored field by name, using the component's own reflection. Reflect
 * offers the fields to a setter one by one; on a name match the setter passes the slot to a
 * function, picked at compile time from the value's type, which writes through the pointer in the
 * slot. A name or kind that does not match leaves `done` false and fails the test.
 */
#pragma once
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace gametest {

namespace detail {
// Finds one authored field by name and hands its slot to `apply`.
class FieldSetter final : public engine::Fields {
public:
    // The name is kept as a view, so its text must outlive the setter.
    FieldSetter(std::string_view name, std::function<bool(engine::FieldValue)> apply)
        : name_(name), apply_(std::move(apply)) {}
    bool done = false;

protected:
    void Value(std::string_view name, engine::FieldValue value, const engine::FieldLimits&) override {
        // A slot of the wrong kind leaves `done` false, so the search goes on; after the first
        // success later fields are ignored.
        if (!done && name == name_) done = apply_(value);
    }

private:
    std::string_view name_;
    std::function<bool(engine::FieldValue)> apply_;
};

inline bool AssignRef(engine::FieldValue slot, engine::GameObject* target) {
    // get_if gives null when the slot holds another kind, which turns a mismatch into false
    // instead of an exception.
    auto* ref = std::get_if<engine::RefSlot*>(&slot);
    return ref && (*ref)->Assign(target);
}
}  // namespace detail

// Sets an authored field the way scene data would, by its name. A reference takes a scene
// object (the field picks its node or component); a list of references takes several.
template <class T>
void SetField(engine::Component& component, std::string_view name, const T& value) {
    detail::FieldSetter setter(name, [&](engine::FieldValue slot) {
        // The type is deduced exactly and nothing is converted: an int offered to a float field
        // does not match.
        if constexpr (std::is_same_v<T, engine::GameObject*>) {
            return detail::AssignRef(slot, value);
        } else if constexpr (std::is_same_v<T, std::vector<engine::GameObject*>>) {
            auto* list = std::get_if<engine::ListSlot*>(&slot);
            if (!list) return false;
            (*list)->Resize(value.size());
            bool ok = true;
            for (size_t i = 0; i < value.size(); ++i) {
                // List elements are visited under an empty name, the same one this setter looks
                // for.
                detail::FieldSetter element({}, [&](engine::FieldValue e) { return detail::AssignRef(e, value[i]); });
                (*list)->VisitElement(i, element, {});
                // One refused object fails the whole list, though the remaining elements are still
                // assigned.
                ok &= element.done;
            }
            return ok;
        } else if constexpr (std::is_same_v<T, std::vector<const engine::Template*>>) {
            auto* list = std::get_if<engine::ListSlot*>(&slot);
            if (!list) return false;
            (*list)->Resize(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                detail::FieldSetter element({}, [&](engine::FieldValue e) {
                    auto* p = std::get_if<const engine::Template**>(&e);
                    // `*p` is the address of the field and `**p` the field itself; the comma makes
                    // the assignment yield true.
                    return p && (**p = value[i], true);
                });
                (*list)->VisitElement(i, element, {});
            }
            return true;
        } else if constexpr (std::is_same_v<T, const engine::Template*>) {
            auto* p = std::get_if<const engine::Template**>(&slot);
            return p && (**p = value, true);
        } else if constexpr (std::is_enum_v<T>) {
            auto* e = std::get_if<engine::EnumSlot*>(&slot);
            return e && ((*e)->Set(static_cast<int>(value)), true);
        } else if constexpr (std::is_same_v<T, std::vector<int>>) {
            auto* list = std::get_if<engine::ListSlot*>(&slot);
            if (!list) return false;
            (*list)->Resize(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                detail::FieldSetter element({}, [&](engine::FieldValue e) {
                    // A list of ints serves lists of enums as well as of plain ints, so both kinds
                    // of slot are tried for each element.
                    if (auto* en = std::get_if<engine::EnumSlot*>(&e)) return (*en)->Set(value[i]), true;
                    if (auto* n = std::get_if<int*>(&e)) return **n = value[i], true;
                    return false;
                });
                (*list)->VisitElement(i, element, {});
            }
            return true;
        } else {
            auto* p = std::get_if<T*>(&slot);
            return p && (**p = value, true);
        }
    });
    component.Reflect(setter);
    // A fatal assertion leaves only this function; the calling test runs on, already marked as
    // failed.
    ASSERT_TRUE(setter.done) << "no field " << name << " of that kind";
}

}  // namespace gametest

#pragma once
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Template;
class Fields;

// Bounds that authored data must respect, checked when a scene loads.
struct FieldLimits {
    // Initialised here so that {.min = 0} does not warn about the missing max.
    std::optional<double> min = {};
    std::optional<double> max = {};
};

// An enumeration names its values for scene data by declaring, next to it,
//   std::span<const EnumEntry> EnumEntriesOf(MyEnum);
struct EnumEntry {
    std::string_view name;
    int value;
};

class EnumSlot {
public:
    virtual int Get() const = 0;
    virtual void Set(int value) = 0;
    virtual std::span<const EnumEntry> Entries() const = 0;  // empty: plain integers
protected:
    ~EnumSlot() = default;
};

// A Ref field. Scene data names a scene object; the slot takes that object, its node or its
// first component of the wanted type.
class RefSlot {
public:
    virtual bool Assign(GameObject* target) = 0;  // false: the object has nothing of that type
    virtual GameObject* Target() const = 0;
    virtual std::string_view Wanted() const = 0;  // for error messages
protected:
    ~RefSlot() = default;
};

class ListSlot {
public:
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t index, Fields& fields, const FieldLimits& limits) = 0;
protected:
    ~ListSlot() = default;
};

// A plain struct with its own `void Reflect(Fields&)`.
class StructSlot {
public:
    virtual void VisitFields(Fields& fields) = 0;
protected:
    ~StructSlot() = default;
};

using FieldValue = std::variant<bool*, int*, float*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*, glm::quat*,
                                EnumSlot*, RefSlot*, ListSlot*, StructSlot*, const Template**>;

// The argument of a named operation called from scene data or sent as a message.
using OperationArg = std::variant<std::monostate, int, float, bool, std::string>;

// A rule across fields that the loader checks once they are read (see Fields::Check).
class CheckSlot {
public:
    virtual std::string Problem() const = 0;  // empty when the rule holds
protected:
    ~CheckSlot() = default;
};

class OperationSlot {
public:
    virtual bool TakesArgument() const = 0;
    virtual void Call(const OperationArg& arg) = 0;
protected:
    ~OperationSlot() = default;
};

namespace detail {
template <class T>
concept Primitive = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> ||
                    std::same_as<T, std::string> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                    std::same_as<T, glm::vec4> || std::same_as<T, glm::quat> || std::same_as<T, const Template*>;
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T e) {
    { EnumEntriesOf(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};
template <class T>
concept Reflectable = requires(T& t, Fields& f) { t.Reflect(f); };
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// The name of T without its namespace, for error messages ("Bomb" for game::Bomb).
template <class T>
std::string_view TypeName() {
    // gcc: "... [with T = game::Bomb; ...]", clang: "... [T = game::Bomb]"
    std::string_view name = __PRETTY_FUNCTION__;
    name.remove_prefix(name.find("T = ") + 4);
    name = name.substr(0, name.find_first_of(";]"));
    if (name.find('<') == std::string_view::npos && name.rfind("::") != std::string_view::npos)
        name.remove_prefix(name.rfind("::") + 2);
    return name;
}

template <class T>
T ConvertArg(const OperationArg& arg) {
    if (auto* v = std::get_if<T>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<T>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<T>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<T>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<T>(*b);
    }
    return T{};
}

// Assigns a scene object, its node or a component of it to a Ref<T>; defined in GameObject.h.
template <class T>
bool AssignRef(Ref<T>& ref, GameObject* target);
template <class T>
GameObject* RefTarget(const Ref<T>& ref);
}  // namespace detail

// The one reflection function of a component (or plain struct) visits its authored fields
// and its named operations through this interface:
//   void Reflect(Fields& f) override { Base::Reflect(f); f.Field("speed", speed, {.min = 0}); }
// Loading, template copies and inspection are all visitors.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void Field(std::string_view name, T& value, const FieldLimits& limits = {});

    // A named operation, as a lambda taking nothing or one int, float, bool or string:
    //   f.Operation("StartGame", [this] { StartGame(); });
    template <class F>
    void Operation(std::string_view name, F&& fn);

    // A limit no single field states (a list's length, a reference the game cannot do
    // without, two fields that must agree), checked when scene data loads, after the fields
    // visited before it were read. `problem` returns what is wrong, or an empty string; the
    // loader reports it against `field`. Other visitors skip it.
    //   f.Check("stages", [this] { return stages.empty() ? "a level needs a stage" : ""; });
    template <class F>
    void Check(std::string_view field, F&& problem);

protected:
    virtual void Value(std::string_view name, FieldValue value, const FieldLimits& limits) = 0;
    virtual void OperationEntry(std::string_view name, OperationSlot& operation) {}
    virtual void CheckEntry(std::string_view field, const CheckSlot& check) {}
};

template <class T>
void Fields::Field(std::string_view name, T& value, const FieldLimits& limits) {
    if constexpr (detail::Primitive<T>) {
        Value(name, &value, limits);
    } else if constexpr (std::is_enum_v<T>) {
        struct Adapter final : EnumSlot {
            T& v;
            explicit Adapter(T& v) : v(v) {}
            int Get() const override { return static_cast<int>(v); }
            void Set(int x) override { v = static_cast<T>(x); }
            std::span<const EnumEntry> Entries() const override {
                if constexpr (detail::NamedEnum<T>)
                    return EnumEntriesOf(v);
                else
                    return {};
            }
        } adapter(value);
        Value(name, static_cast<EnumSlot*>(&adapter), limits);
    } else if constexpr (detail::IsRef<T>::value) {
        struct Adapter final : RefSlot {
            T& v;
            explicit Adapter(T& v) : v(v) {}
            bool Assign(GameObject* target) override { return detail::AssignRef(v, target); }
            GameObject* Target() const override { return detail::RefTarget(v); }
            std::string_view Wanted() const override { return detail::TypeName<typename detail::IsRef<T>::Target>(); }
        } adapter(value);
        Value(name, static_cast<RefSlot*>(&adapter), limits);
    } else if constexpr (detail::IsVector<T>::value) {
        struct Adapter final : ListSlot {
            T& v;
            explicit Adapter(T& v) : v(v) {}
            size_t Size() const override { return v.size(); }
            void Resize(size_t n) override { v.resize(n); }
            void VisitElement(size_t i, Fields& f, const FieldLimits& l) override {
                if constexpr (std::same_as<T, std::vector<bool>>) {
                    bool b = v[i];
                    f.Field({}, b, l);
                    v[i] = b;
                } else {
                    f.Field({}, v[i], l);
                }
            }
        } adapter(value);
        Value(name, static_cast<ListSlot*>(&adapter), limits);
    } else if constexpr (detail::Reflectable<T>) {
        struct Adapter final : StructSlot {
            T& v;
            explicit Adapter(T& v) : v(v) {}
            void VisitFields(Fields& f) override { v.Reflect(f); }
        } adapter(value);
        Value(name, static_cast<StructSlot*>(&adapter), limits);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be authored");
    }
}

namespace detail {
template <class F>
struct CallableArg;
template <class L, class R>
struct CallableArg<R (L::*)() const> {
    using type = void;
};
template <class L, class R, class A>
struct CallableArg<R (L::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
}  // namespace detail

template <class F>
void Fields::Operation(std::string_view name, F&& fn) {
    using Fn = std::remove_cvref_t<F>;
    using Arg = typename detail::CallableArg<decltype(&Fn::operator())>::type;
    struct Adapter final : OperationSlot {
        Fn& fn;
        explicit Adapter(Fn& f) : fn(f) {}
        bool TakesArgument() const override { return !std::is_void_v<Arg>; }
        void Call(const OperationArg& arg) override {
            if constexpr (std::is_void_v<Arg>)
                fn();
            else
                fn(detail::ConvertArg<Arg>(arg));
        }
    } adapter(fn);
    OperationEntry(name, adapter);
}

template <class F>
void Fields::Check(std::string_view field, F&& problem) {
    struct Adapter final : CheckSlot {
        F& f;
        explicit Adapter(F& f) : f(f) {}
        std::string Problem() const override { return std::string(f()); }
    } adapter(problem);
    CheckEntry(field, adapter);
}

}  // namespace engine

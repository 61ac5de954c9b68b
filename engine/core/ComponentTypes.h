#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

// The component types that scene data may name. Each layer registers its own types
// explicitly at start-up (static registration is dropped by the linker in static libraries).
class ComponentTypes {
public:
    struct Type {
        std::string name;
        int executionOrder = 0;
        std::unique_ptr<Component> (*create)() = nullptr;
    };

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
        Type type{name, T::executionOrder, [] { return std::unique_ptr<Component>(std::make_unique<T>()); }};
        names_[std::type_index(typeid(T))] = name;
        types_[std::move(name)] = std::move(type);
    }

    const Type* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }

    // The registered name of a component's type, or its C++ name when unregistered.
    std::string NameOf(const Component& component) const {
        auto it = names_.find(std::type_index(typeid(component)));
        return it == names_.end() ? typeid(component).name() : it->second;
    }

    const std::map<std::string, Type, std::less<>>& All() const { return types_; }

private:
    std::map<std::string, Type, std::less<>> types_;
    std::map<std::type_index, std::string> names_;
};

}  // namespace engine

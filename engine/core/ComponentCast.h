#pragma once
// Component look-up by type without walking the class tree on every call. Every component class
// met at run time gets a small index when its first instance is attached to a scene object;
// what a cast from that class to T gives (no T, or the T part at a fixed distance from the
// component) is the same for every instance, so dynamic_cast works it out once per pair of
// classes and later casts read it from a table.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

namespace detail {
inline constexpr uint32_t noTypeIndex = UINT32_MAX;
// The index of a component class; the same class always gets the same index.
uint32_t ComponentTypeIndex(const std::type_info& type);

template <class T>
struct CastTable {
    static constexpr std::ptrdiff_t unknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t none = PTRDIFF_MAX;
    static inline std::vector<std::ptrdiff_t> offsets;  // by component class index
};

// Indexes for the scene's per-type tables (component lists, systems), one per T asked for.
uint32_t NextTypeListIndex();
template <class T>
uint32_t TypeListIndex() {
    static const uint32_t index = NextTypeListIndex();
    return index;
}
}  // namespace detail

// dynamic_cast<T*>(component), answered from the table once the pair of classes has been seen.
template <class T, class C>
T* ComponentCast(C* component);

}  // namespace engine

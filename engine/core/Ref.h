#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A reference to a scene object, node or component (or an interface such a component
// implements) that reads as none once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.target_), lifetime_(other.lifetime_) {}

    T* Get() const { return target_ && lifetime_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity of the target, alive or not; a destroyed target equals none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    void Reset(T* target) {
        target_ = target;
        lifetime_.reset();
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else
            object = dynamic_cast<const Object*>(target);
        if (object)
            lifetime_ = object->LifetimeToken();
        else
            target_ = nullptr;  // not a scene thing: nothing could tell us when it dies
    }

    T* target_ = nullptr;
    std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: name, tag, active flag, a node and its components in order.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // The path from the scene's root, names joined by '/'.
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    // Asked many times a frame and changed rarely: the answer is kept until any object's
    // activity, parent or destruction changes.
    bool ActiveInHierarchy() const {
        if (activityCheckedAt_ != activityClock_) {
            const Transform* parent = transform_.Parent();
            activeInHierarchy_ = activeSelf_ && !destroyed_ && (!parent || parent->Owner().ActiveInHierarchy());
            activityCheckedAt_ = activityClock_;
        }
        return activeInHierarchy_;
    }
    // Moves whenever some object's ActiveInHierarchy may have changed, so callers can keep
    // what they count from objects' activity until it moves.
    static uint64_t ActivityClock() { return activityClock_; }
    // Callers often set what already holds (the HUD, every frame): that is told inline.
    void SetActive(bool active) {
        if (active != activeSelf_ && !destroyed_) ChangeActive(active);
    }

    Transform& Node() { return transform_; }
    const Transform& Node() const { return transform_; }
    Scene& GetScene() const { return scene_; }

    // Adds a component and runs its creation steps at once (OnCreate, then OnEnable when live).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same, appended to `out`, so a caller can reuse its buffer.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object and its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> component, int executionOrder);
    void ChangeActive(bool active);
    // Runs OnEnable/OnDisable below this object after its activity in the scene may have changed.
    void HierarchyActivityChanged(bool wasActive);
    void Destroyed() {
        destroyed_ = true;
        ActivityMoved();
        MarkDestroyed();
    }
    // Whatever may change some object's ActiveInHierarchy calls this (program-wide, so the
    // objects need not know their scene's count).
    static void ActivityMoved() { ++activityClock_; }
    template <class T, class Visit>
    bool VisitDown(bool includeInactive, Visit&& visit) const;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    static inline uint64_t activityClock_ = 1;
    mutable uint64_t activityCheckedAt_ = 0;
    mutable bool activeInHierarchy_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), T::executionOrder);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->Alive())
            if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->Alive())
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T, class Visit>
bool GameObject::VisitDown(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return false;
    for (const auto& c : components_)
        if (c->Alive())
            if (T* t = ComponentCast<T>(c.get()))
                if (visit(t)) return true;
    for (const Transform* child : transform_.Children())
        if (child->Owner().VisitDown<T>(includeInactive, visit)) return true;
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDown<T>(includeInactive, [&](T* t) { return (found = t) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitDown<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    VisitDown<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const GameObject& o = t->Owner();
        if (!includeInactive && !o.ActiveInHierarchy()) continue;
        if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T, class C>
T* ComponentCast(C* component) {
    static_assert(std::is_base_of_v<Component, C>);
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<U, C>) {
        return component;
    } else {
        const uint32_t index = component->TypeIndex();
        if (index == detail::noTypeIndex) return dynamic_cast<T*>(component);
        auto& offsets = detail::CastTable<U>::offsets;
        if (index >= offsets.size()) offsets.resize(index + 1, detail::CastTable<U>::unknown);
        std::ptrdiff_t& offset = offsets[index];
        if (offset == detail::CastTable<U>::unknown) {
            T* found = dynamic_cast<T*>(component);
            offset = found ? reinterpret_cast<const char*>(found) - reinterpret_cast<const char*>(component)
                           : detail::CastTable<U>::none;
            return found;
        }
        if (offset == detail::CastTable<U>::none) return nullptr;
        return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(component)) + offset);
    }
}

// Asked on every hot path, so inline like the lookups.
inline Transform& Component::Node() const { return owner_->Node(); }
inline Scene& Component::GetScene() const { return owner_->GetScene(); }

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

namespace detail {
template <class T>
bool AssignRef(Ref<T>& ref, GameObject* target) {
    if (!target) {
        ref = nullptr;
        return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        ref = target;
        return true;
    } else if constexpr (std::is_same_v<T, Transform>) {
        ref = &target->Node();
        return true;
    } else {
        T* found = target->GetComponent<T>();
        ref = found;
        return found != nullptr;
    }
}

template <class T>
GameObject* RefTarget(const Ref<T>& ref) {
    T* t = ref.Get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return t;
    else if constexpr (std::is_same_v<T, Transform>)
        return &t->Owner();
    else if (auto* c = dynamic_cast<Component*>(t))
        return &c->Owner();
    return nullptr;
}
}  // namespace detail

}  // namespace engine

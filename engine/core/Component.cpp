/*
 * Carries out what a component asks of its object and scene: switching itself on or off, running
 * routines and calling operations by name. Every named call ends in Reflect, given a visitor that
 * picks out the matching entry. Invoke gets there through a routine that waits first,
 * SendMessageUpwards by climbing the ancestors.
 */
#include "engine/core/Component.h"

#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
// size() is read before the insertion, so the first class gets 0, the next 1, and a known class
// keeps its number. Being dense, the numbers can index CastTable's vector directly.
uint32_t ComponentTypeIndex(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> indexes;
    return indexes.try_emplace(std::type_index(type), static_cast<uint32_t>(indexes.size())).first->second;
}
uint32_t NextTypeListIndex() {
    static uint32_t next = 0;
    return next++;
}
}  // namespace detail

const Clock& Component::Time() const { return GetScene().GetClock(); }
Random& Component::Rand() const { return GetScene().Rand(); }

bool Component::IsActiveAndEnabled() const { return Alive() && enabled_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_ || !Alive()) return;
    enabled_ = enabled;
    // Before creation, or while the object is inactive, only the flag changes;
    // HierarchyActivityChanged reads it when the object becomes active.
    if (!created_ || !owner_->ActiveInHierarchy()) return;
    if (enabled && !live_) {
        // Set before the callback, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        live_ = true;
        GetScene().NoteLive(*this);
        OnEnable();
    } else if (!enabled && live_) {
        live_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!Alive() || !owner_->ActiveInHierarchy()) {
        LogWarning("routine not started: " + owner_->Path() + " is not active");
        return {};
    }
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) { GetScene().Routines().Stop(routine); }
void Component::StopAllRoutines() { GetScene().Routines().StopAll(*this); }

// Takes the name by value: the coroutine keeps its own copy through the wait, after the caller's
// text may be gone.
Routine Component::DelayedCall(std::string operation, float delay) {
    co_await WaitSeconds{delay};
    CallOperation(operation);
}

void Component::Invoke(std::string_view operation, float delay) {
    // A delayed operation is a timer, not a routine of the object: deactivating the object
    // does not cancel it, destroying the component does. So it can be asked while inactive too.
    if (!Alive()) return;
    RoutineHandle call = GetScene().Routines().Start(*this, DelayedCall(std::string(operation), delay));
    if (call.State()) call.State()->outlivesDeactivation = true;
}

namespace {
// Finds an operation by name in a component's Reflect, and calls it when given an argument.
class OperationFinder final : public Fields {
public:
    OperationFinder(std::string_view name, const OperationArg* arg) : name_(name), arg_(arg) {}
    bool found = false;

protected:
    void Value(std::string_view, FieldValue, const FieldLimits&) override {}
    void OperationEntry(std::string_view name, OperationSlot& op) override {
        // The first entry of that name wins and later duplicates are ignored. With a null argument
        // the match is only noted, which is how HasOperation asks without calling.
        if (found || name != name_) return;
        found = true;
        if (arg_) op.Call(*arg_);
    }

private:
    std::string_view name_;
    const OperationArg* arg_;
};
}  // namespace

bool Component::CallOperation(std::string_view operation, const OperationArg& arg) {
    OperationFinder finder(operation, &arg);
    Reflect(finder);
    return finder.found;
}

bool Component::HasOperation(std::string_view operation) {
    OperationFinder finder(operation, nullptr);
    Reflect(finder);
    return finder.found;
}

bool Component::SendMessageUpwards(std::string_view operation, const OperationArg& arg) {
    bool received = false;
    for (Transform* t = &Node(); t; t = t->Parent()) {
        GameObject& o = t->Owner();
        // Skips this object but keeps climbing, since an ancestor of an inactive object can still
        // be active.
        if (!o.ActiveInHierarchy()) continue;
        const auto& components = o.Components();
        // The size is read again each turn because an operation may add components, which would
        // break iterators.
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i]->Alive()) received |= components[i]->CallOperation(operation, arg);
    }
    return received;
}

}  // namespace engine

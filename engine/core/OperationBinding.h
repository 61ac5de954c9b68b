#pragma once
#include <string>

#include "engine/core/Reflection.h"

namespace engine {

class GameObject;

// A call authored in scene data: "call operation X on object Y", as buttons, events and
// animation events bind them. The argument, when the operation takes one, comes from the
// caller (an event's value) or else from the authored `argument`.
struct OperationBinding {
    Ref<GameObject> target;
    std::string operation;

    // Calls the operation on every live component of the target that has it; false if none did.
    bool Invoke(const OperationArg& arg = {}) const;

    // False when the target has no component with the operation (a misspelt name would
    // otherwise load and never be heard).
    bool TargetHasOperation() const;
    std::string MissingOperation() const;  // the message for it

    void Reflect(Fields& f) {
        f.Field("target", target);
        f.Field("operation", operation);
        f.Check("operation", [this] { return TargetHasOperation() ? std::string() : MissingOperation(); });
    }
};

}  // namespace engine

/*
 * Resolves a binding's target at each call and offers the named operation to its components.
 */
#include "engine/core/OperationBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

bool OperationBinding::Invoke(const OperationArg& arg) const {
    GameObject* object = target.Get();
    if (!object) return false;
    Scene::Hold hold(object->GetScene());  // a called operation may reload the scene
    bool called = false;
    const auto& components = object->Components();
    // Alive is tested just before each call because an earlier operation may have destroyed a
    // later component. With |= the call still runs once called is true, so one success does not
    // end the walk.
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->Alive()) called |= components[i]->CallOperation(operation, arg);
    return called;
}

bool OperationBinding::TargetHasOperation() const {
    GameObject* object = target.Get();
    if (!object) return true;  // no target calls nothing, by design of the data
    for (const auto& component : object->Components())
        if (component->HasOperation(operation)) return true;
    return false;
}

std::string OperationBinding::MissingOperation() const {
    return "\"" + (target ? target->Name() : std::string()) + "\" has no operation \"" + operation + "\"";
}

}  // namespace engine

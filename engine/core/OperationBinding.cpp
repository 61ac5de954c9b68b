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
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->Alive()) called |= components[i]->CallOperation(operation, arg);
    return called;
}

}  // namespace engine

#include "engine/core/OperationBinding.h"

#include "engine/core/GameObject.h"

namespace engine {

bool OperationBinding::Invoke(const OperationArg& arg) const {
    GameObject* object = target.Get();
    if (!object) return false;
    bool called = false;
    const auto& components = object->Components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->Alive()) called |= components[i]->CallOperation(operation, arg);
    return called;
}

}  // namespace engine

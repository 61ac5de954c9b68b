#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationBinding.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

// Calls its bindings when a collider enters a trigger volume of its object: any collider, or
// only those tagged `tag` when it is set. While disabled it calls nothing.
class TriggerCall : public Component, public TriggerListener {
public:
    std::string tag;
    std::vector<OperationBinding> calls;

    void OnTriggerEnter(Collider& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace engine

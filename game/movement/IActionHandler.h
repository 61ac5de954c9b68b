#pragma once
#include "engine/core/Ref.h"
#include "game/movement/IAction.h"

namespace Orvel::Core {

// Starts one action of an object and cancels the one before it.
class IActionHandler {
public:
    virtual engine::Ref<IAction> CurrentAction() const = 0;
    // Stores the value without starting or cancelling anything.
    virtual void SetCurrentAction(engine::Ref<IAction> action) = 0;
    virtual void StartAction(engine::Ref<IAction> action) = 0;
    virtual void CancelCurrentAction() = 0;
    virtual engine::Ref<IAction> GetActionByType(ActionType type) = 0;

protected:
    ~IActionHandler() = default;
};

}  // namespace Orvel::Core

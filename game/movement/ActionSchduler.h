#pragma once
#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "game/movement/IActionHandler.h"

namespace Orvel::Core {

// Asking a scheduler for a kind of action its object does not carry.
struct NullReferenceError : std::logic_error {
    using std::logic_error::logic_error;
};

// The action handler of one scene object: knows the object's actions (it does not own them)
// and runs at most one of them.
class ActionSchduler : public engine::Component, public IActionHandler {
public:
    engine::Ref<IAction> CurrentAction() const override { return currentAction_; }
    void SetCurrentAction(engine::Ref<IAction> action) override { currentAction_ = action; }

    // Switches to the first registered action of `action`'s kind; none stops. Starting the
    // action already held changes nothing.
    void StartAction(engine::Ref<IAction> action) override;
    void CancelCurrentAction() override;
    // The first registered action of that kind; throws NullReferenceError when there is none.
    engine::Ref<IAction> GetActionByType(ActionType type) override;

    void OnCreate() override;

private:
    std::vector<engine::Ref<IAction>> actions;
    engine::Ref<IAction> currentAction_;
};

}  // namespace Orvel::Core

/*
 * Collects the actions found on its object and switches between them, cancelling the held one
 * before the next starts.
 */
#include "game/movement/ActionSchduler.h"

#include "engine/core/GameObject.h"

namespace Orvel::Core {

void ActionSchduler::OnCreate() {
    actions.clear();
    for (IAction* action : Owner().GetComponents<IAction>()) actions.emplace_back(action);
}

void ActionSchduler::StartAction(engine::Ref<IAction> action) {
    // Also covers a cancel while nothing is held, since both are then empty.
    if (action == currentAction_) return;
    if (currentAction_) currentAction_->CancelAction();
    if (!action) {
        currentAction_ = nullptr;
        return;
    }
    // Throws before CurrentAction is written: it still holds the action just cancelled.
    engine::Ref<IAction> next = GetActionByType(action->Type());
    // Recorded before it starts, so code run by StartAction already sees it as current. It may be
    // another instance than `action`, as the first registered one of that kind wins.
    currentAction_ = next;
    next->StartAction();
}

void ActionSchduler::CancelCurrentAction() { StartAction(nullptr); }

engine::Ref<IAction> ActionSchduler::GetActionByType(ActionType type) {
    for (const auto& action : actions)
        if (action && action->Type() == type) return action;
    throw NullReferenceError("no action of the requested type on " + Owner().Path());
}

}  // namespace Orvel::Core

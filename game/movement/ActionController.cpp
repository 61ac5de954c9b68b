/*
 * Passes requests to start or cancel actions on to the handler found on the same object. One
 * static flag, shared by all controllers, gates StartAction; StopAllActions clears it and then
 * cancels what is running.
 */
#include "game/movement/ActionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterCapsule.h"

namespace Orvel::Controllers::Playables {

void ActionController::OnStart() { FindHandler(); }

void ActionController::FindHandler() { actionSchduler = Owner().GetComponent<Orvel::Core::IActionHandler>(); }

void ActionController::StartAction(Orvel::Core::ActionType type) {
    if (!active) return;
    // The handler may have been absent at OnStart, or this call may come before it, so the search
    // is repeated while none is held.
    if (!actionSchduler) FindHandler();
    // An object without a handler has nothing to start.
    if (!actionSchduler) return;
    actionSchduler->StartAction(actionSchduler->GetActionByType(type));
}

void ActionController::CancellAllActions() {
    if (actionSchduler) actionSchduler->CancelCurrentAction();
}

void ActionController::StopAllActions(engine::Scene& scene) {
    // Cleared first, so an action requested through a controller while the loop is cancelling is
    // already refused.
    active = false;
    for (ActionController* controller : scene.FindComponents<ActionController>()) {
        if (!controller->actionSchduler) continue;
        controller->actionSchduler->CancelCurrentAction();
        if (auto* capsule = controller->GetComponent<engine::CharacterCapsule>()) capsule->SetEnabled(false);
    }
}

void ActionController::Reflect(engine::Fields& f) {
    f.Operation("CancellAllActions", [this] { CancellAllActions(); });
    f.Operation("StopAllActions", [this] { StopAllActions(GetScene()); });
}

}  // namespace Orvel::Controllers::Playables

#pragma once
#include "engine/core/Component.h"
#include "game/movement/IActionHandler.h"

namespace engine {
class Scene;
}

namespace Orvel::Controllers::Playables {

// Starts the actions of its own object by kind, and can switch every action in a scene off
// for good (StopAllActions).
class ActionController : public engine::Component {
public:
    void StartAction(Orvel::Core::ActionType type);
    void CancellAllActions();
    // Switches the framework off for the rest of the run and stops every action of the
    // controllers on active objects of `scene`, disabling their character capsules.
    static void StopAllActions(engine::Scene& scene);

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

    // Whether the framework is still on; only StopAllActions changes it.
    static bool IsActive() { return active; }

protected:
    static inline bool active = true;

private:
    void FindHandler();

    engine::Ref<Orvel::Core::IActionHandler> actionSchduler;
};

}  // namespace Orvel::Controllers::Playables

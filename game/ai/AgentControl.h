#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"

// How the opponent states drive the navigation agent; an opponent without one stands.
namespace AgentControl {

inline void Switch(const engine::Ref<engine::NavMeshAgent>& agent, bool on) {
    if (agent) agent->SetEnabled(on);
}

inline void WalkTo(const engine::Ref<engine::NavMeshAgent>& agent, glm::vec3 destination) {
    if (agent) agent->SetDestination(destination);
}

}  // namespace AgentControl

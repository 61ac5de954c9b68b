/*
 * Keeps an agent's settings and destination and passes its requests to the crowd of the scene's
 * NavMesh, which does the walking. Enabling lists the agent with the NavMesh and disabling removes
 * it; requests made while there is no crowd answer false.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCrowd.h"

namespace engine {

void NavMeshAgent::Reflect(Fields& f) {
    f.Field("speed", speed, {.min = 0});
    f.Field("acceleration", acceleration, {.min = 0});
    f.Field("angularSpeed", angularSpeed, {.min = 0});
    f.Field("stoppingDistance", stoppingDistance, {.min = 0});
    f.Field("radius", radius, {.min = 0.01});
    f.Field("height", height, {.min = 0.01});
}

void NavMeshAgent::OnEnable() { GetScene().System<NavMesh>().Add(*this); }

void NavMeshAgent::OnDisable() {
    if (NavMesh* mesh = GetScene().FindSystem<NavMesh>()) mesh->Remove(*this);
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    // Stored before the crowd is asked, because RequestMove receives only the agent, and so that
    // the target is kept when there is no crowd yet.
    destination_ = target;
    remaining_ = kUnknown;
    const NavMesh* mesh = GetScene().FindSystem<NavMesh>();
    return mesh && mesh->Crowd() && mesh->Crowd()->RequestMove(*this);
}

float NavMeshAgent::RemainingDistance() const { return remaining_; }

bool NavMeshAgent::PathPending() const {
    const NavMesh* mesh = GetScene().FindSystem<NavMesh>();
    return mesh && mesh->Crowd() && mesh->Crowd()->PathPending(*this);
}

bool NavMeshAgent::HasPath() const {
    const NavMesh* mesh = GetScene().FindSystem<NavMesh>();
    return mesh && mesh->Crowd() && mesh->Crowd()->HasPath(*this);
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    Node().SetPosition(position);
    const NavMesh* mesh = GetScene().FindSystem<NavMesh>();
    // The node has already moved by now, even when the answer is false.
    if (!IsActiveAndEnabled() || !mesh || !mesh->Crowd()) return false;
    // Leaving and joining again places the agent from the node's new position instead of walking
    // it there.
    mesh->Crowd()->Leave(*this);
    mesh->Crowd()->Join(*this);
    return IsOnNavMesh();
}

}  // namespace engine

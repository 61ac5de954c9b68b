#pragma once
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Walks its node over the navigation mesh toward a destination, steering around other agents
// and obstacles. Every frame, after the components' per-frame steps, the crowd moves the node
// along the mesh (position and heading); a node moved by anything else is picked up again
// where it was put.
//
// Disabling the agent stops it and takes it out of the crowd; enabled again it joins at its
// node's current place (another island after a boat trip) and walks on toward the
// destination it had, from there. A destination off the mesh or on another island leads to
// the nearest point the agent can reach.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    // The agent brakes so as to stop this far (along its path) from the destination.
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets where to walk. Returns whether a walk was requested now: false while the agent is
    // off the mesh (disabled, or not near any mesh) or nothing of the mesh lies near the
    // destination. The destination is kept either way, except a non-finite one, which is
    // refused.
    bool SetDestination(glm::vec3 target);
    std::optional<glm::vec3> Destination() const { return destination_; }

    glm::vec3 Velocity() const { return velocity_; }
    // The length of the rest of the path. Infinite while it is unknown: while the path is
    // pending, or when the destination cannot be walked to at all. 0 without a destination;
    // a disabled agent keeps the figure it stopped with.
    float RemainingDistance() const;
    // True from a new destination until its path has been found.
    bool PathPending() const;
    bool HasPath() const;
    // Whether the agent stands on the mesh and walks with the crowd.
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

    // Moves the node to the point and places the agent on the mesh there, keeping its
    // destination. Returns whether the point is near the mesh.
    bool Warp(glm::vec3 position);

private:
    friend class NavMeshCrowd;
    static constexpr float kUnknown = std::numeric_limits<float>::infinity();

    int crowdIndex_ = -1;
    std::optional<glm::vec3> destination_;
    glm::vec3 velocity_{0.0f};
    float remaining_ = 0.0f;
    glm::vec3 placedAt_{0.0f};  // where the crowd last left the node
};

}  // namespace engine

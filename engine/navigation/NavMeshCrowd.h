#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/navigation/DetourFree.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshRegions;

// The agents and obstacles on one built mesh, steered by DetourCrowd. An obstacle is a crowd
// member that never walks: agents see it as a neighbour to avoid and push out of, but the
// crowd never moves it.
class NavMeshCrowd {
public:
    // None when Detour cannot make a crowd for the mesh.
    // The regions must outlive the crowd.
    static std::unique_ptr<NavMeshCrowd> Create(dtNavMesh& mesh, const NavMeshRegions& regions,
                                                const NavMeshBuildSettings& settings);

    // Places the agent on the mesh at its node, if the mesh is near, and asks for the path to
    // its destination.
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    bool RequestMove(NavMeshAgent& agent);
    void Join(NavMeshObstacle& obstacle);
    void Leave(NavMeshObstacle& obstacle);

    // One frame: agents not yet on the mesh try to join, agents whose node was moved by
    // something else join again there, then the crowd moves everyone and the agents' nodes
    // follow.
    void Step(float dt, const std::vector<Ref<NavMeshAgent>>& agents,
              const std::vector<Ref<NavMeshObstacle>>& obstacles);

    // Wall time spent in Detour's crowd update while measuring is on (see NavMesh::MeasureCrowd).
    void MeasureUpdates(bool on) {
        measuring_ = on;
        measuredSeconds_ = 0.0;
    }
    double MeasuredSeconds() const { return measuredSeconds_; }

    bool PathPending(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;

private:
    NavMeshCrowd(const NavMeshRegions& regions, const NavMeshBuildSettings& settings)
        : regions_(regions), settings_(settings) {}
    void Follow(NavMeshAgent& agent, float dt);
    float Remaining(const NavMeshAgent& agent);
    void WarnFull(const std::string& what);
    bool AnyoneNear(int index, const std::vector<Ref<NavMeshAgent>>& agents,
                    const std::vector<Ref<NavMeshObstacle>>& obstacles);

    const NavMeshRegions& regions_;
    NavMeshBuildSettings settings_;
    DetourPtr<dtCrowd> crowd_;
    DetourPtr<dtNavMeshQuery> query_;
    int obstacles_ = 0;  // in the crowd
    bool fullWarned_ = false;
    bool measuring_ = false;
    double measuredSeconds_ = 0.0;
};

}  // namespace engine

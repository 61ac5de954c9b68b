#pragma once
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/navigation/DetourFree.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshDebugGeometry.h"

namespace engine {

class NavMeshAgent;
class NavMeshCrowd;
class NavMeshObstacle;
class NavMeshRegions;
class Scene;

struct NavMeshHit {
    bool hit = false;
    glm::vec3 position{0.0f};
    float distance = std::numeric_limits<float>::infinity();
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<glm::vec3> corners;  // the first is the start, on the mesh
};

// The scene's navigation mesh: built from the ground of the objects marked NavMeshWalkable,
// with the settings of the scene's NavMeshSurface, when the scene loads; it answers
// nearest-point and path queries and walks the agents every frame.
//
// Area masks: bit i stands for area i. The mesh has one area, the walkable area 0, so mask 1
// finds it and AllAreas finds everything.
class NavMesh : public SceneSystem {
public:
    static constexpr int AllAreas = -1;

    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    // Builds the mesh again from the scene as it is now (for scenes built in code); the
    // agents and obstacles join the new mesh where they stand. Without a NavMeshSurface the
    // default settings apply. Returns whether a mesh came out.
    bool Rebuild();
    bool Built() const { return mesh_ != nullptr; }
    const NavMeshBuildSettings& Settings() const { return settings_; }

    // The point of the mesh nearest to source within maxDistance, in the areas of the mask.
    // When there is none: false, hit.hit false, hit.position the source itself (so a caller
    // that does not look at the flag still gets a harmless point) and an infinite distance.
    bool SamplePosition(glm::vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const;

    // A path over the areas of the mask between the ground at `from` and at `to`. Returns
    // true only for a Complete path. When `to` cannot be reached from `from` (it lies on
    // another island) the status is Partial and the corners lead to the point of the start's
    // island nearest to it; when either end is not on the mesh the status is Invalid with no
    // corners.
    bool CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask, NavMeshPath& path) const;

    // Empty before the mesh is built.
    NavMeshDebugGeometry DebugGeometry() const;

    void OnSceneLoaded() override;
    void Update(float dt) override;

    // Wall time spent in Detour's steering of the crowd while measuring is on, for benchmarks;
    // nothing is measured before the mesh is built. Switching it on starts from zero.
    void MeasureCrowd(bool on);
    double MeasuredCrowdSeconds() const;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Add(NavMeshObstacle& obstacle);
    void Remove(NavMeshObstacle& obstacle);
    // None before the mesh is built.
    NavMeshCrowd* Crowd() const { return crowd_.get(); }

    Scene& scene_;
    NavMeshBuildSettings settings_;
    DetourPtr<dtNavMesh> mesh_;
    DetourPtr<dtNavMeshQuery> query_;
    std::unique_ptr<NavMeshRegions> regions_;
    std::unique_ptr<NavMeshCrowd> crowd_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
};

}  // namespace engine

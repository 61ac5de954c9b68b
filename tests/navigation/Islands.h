#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"

namespace engine::test {

constexpr float kFrame = 1.0f / 60.0f;
// Tops of the islands; the mesh lies on them.
constexpr float kGround = 0.5f;

// Three 20×1×20 islands along z (centres at z = 0, 40, 80) with a sea between them, the
// way a level lays its stages out.
inline void BuildIslands(Scene& scene) {
    scene.CreateObject("surface").AddComponent<NavMeshSurface>();
    for (int i = 0; i < 3; ++i) {
        GameObject& island = scene.CreateObject("island" + std::to_string(i));
        island.Node().SetPosition({0.0f, 0.0f, 40.0f * i});
        island.AddComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
        island.AddComponent<NavMeshWalkable>();
    }
}

inline NavMeshAgent& SpawnAgent(Scene& scene, glm::vec3 at, const char* name = "agent") {
    GameObject& o = scene.CreateObject(name);
    o.Node().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
}

inline void RunFor(Scene& scene, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) scene.Frame(kFrame);
}

inline float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

}  // namespace engine::test

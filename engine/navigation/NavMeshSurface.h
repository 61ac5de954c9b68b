#pragma once
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

// The authored build settings of the scene's navigation mesh. A scene that holds one builds
// its mesh when it loads, over every object marked NavMeshWalkable; the first active
// surface's settings apply.
class NavMeshSurface : public Component, public NavMeshBuildSettings {
public:
    void Reflect(Fields& f) override;
    // The scene's NavMesh must exist by the end of the load to hear that the load ended.
    void OnCreate() override;

    const NavMeshBuildSettings& Settings() const { return *this; }
};

}  // namespace engine

#pragma once
#include "engine/core/Component.h"

namespace engine {

// A round obstacle that navigation agents steer around (a crate). It leaves the mesh as it
// is: agents avoid it as they avoid each other.
class NavMeshObstacle : public Component {
public:
    float radius = 0.5f;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshCrowd;
    int crowdIndex_ = -1;
};

}  // namespace engine

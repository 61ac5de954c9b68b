#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Shows the character on this object through whatever stands in front of it (a crate, a boat):
// where it is hidden, its figure is drawn flat in `color` over what hides it.
class SeeThrough : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};

    void Reflect(Fields& f) override { f.Field("color", color); }
};

}  // namespace engine

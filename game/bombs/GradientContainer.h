#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Gradient.h"

// Particle colours by colour index (GameColors), authored once in the level and shared by
// every bomb that names it. Data only.
class GradientContainer : public engine::Component {
public:
    std::vector<engine::ParticleColor> Gradients;

    void Reflect(engine::Fields& f) override { f.Field("Gradients", Gradients); }
};

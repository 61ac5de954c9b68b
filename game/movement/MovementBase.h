#pragma once
#include "engine/core/Component.h"
#include "game/movement/TransformInterpolater.h"

namespace Orvel::Actions::Movement {

// What every mover is authored with: its speed and how it blends its moves.
class MovementBase : public engine::Component {
public:
    void SetSpeedMultiplier(float value) { speedMultiplier = value; }
    float SpeedMultiplier() const { return speedMultiplier; }
    float MaxSpeed() const { return maxSpeed; }

    void OnCreate() override;
    void Reflect(engine::Fields& f) override;

protected:
    float maxSpeed = 0.1f;         // units per frame at 60 frames per second, input of length 1
    float speedMultiplier = 1.0f;
    Orvel::DataHolders::TransformInterpolater transformInterpolater;
};

}  // namespace Orvel::Actions::Movement

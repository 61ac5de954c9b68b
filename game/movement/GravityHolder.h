#pragma once

namespace Orvel::DataHolders {

// A mover's vertical speed under gravity.
class GravityHolder {
public:
    static constexpr float Gravity = -25.0f;  // units per second squared

    float gravityCoefficient = 0.0f;  // units per second, negative downward
};

}  // namespace Orvel::DataHolders

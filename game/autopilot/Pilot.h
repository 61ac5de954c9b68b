#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Input;
class Scene;
}  // namespace engine

// A test player: it plays through the on-screen stick alone, as a person does, so what it
// measures is what a person meets.
class Pilot {
public:
    virtual ~Pilot() = default;
    // Sets this frame's stick in `input`; call it before the scene's frame.
    virtual void Steer(const engine::Scene& scene, engine::Input& input) = 0;
};

// The expert, or with `novice` the first-time player, whose own random stream starts at `seed`.
std::unique_ptr<Pilot> MakePilot(bool novice, uint32_t seed);

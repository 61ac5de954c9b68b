#pragma once
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

class GameLoopManager;
namespace engine {
class Scene;
}

namespace app {

// Adds what decided the scene's match and where everyone ended to a result line: "rule" (the
// match loop's end rule, "timeout" while undecided) and "racers" (per character in creation
// order, the fallen included: "name", "stage" and "sails", the boat trips it finished).
void AddMatchReport(nlohmann::ordered_json& line, const engine::Scene& scene);

// Follows the match loop of the scene's current load and keeps the first end raised (true for
// a win); a reload (the R key, next level) brings a new loop, which it follows in turn.
class MatchEnd {
public:
    // After a load, and after every frame (a reload happens at a frame's end); true when it
    // has just found a new loop.
    bool Follow(engine::Scene& scene);
    bool Following() const { return bool(loop_); }
    std::optional<bool> End() const { return isWin_; }
    // The result line's "result": "win", "loss" or "timeout".
    const char* Result() const { return isWin_ ? (*isWin_ ? "win" : "loss") : "timeout"; }

private:
    engine::Ref<GameLoopManager> loop_;
    std::optional<bool> isWin_;
};

}  // namespace app

#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace app {

// Adds what decided the scene's match and where everyone ended to a result line: "rule" (the
// match loop's end rule, "timeout" while undecided) and "racers" (per character in creation
// order, the fallen included: "name", "stage" and "sails", the boat trips it finished).
void AddMatchReport(nlohmann::ordered_json& line, const engine::Scene& scene);

}  // namespace app

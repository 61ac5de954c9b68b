#include "app/MatchReport.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/bricks/CrateManager.h"
#include "game/characters/CharacterBase.h"
#include "game/match/GameLoopManager.h"

namespace app {

void AddMatchReport(nlohmann::ordered_json& line, const engine::Scene& scene) {
    const GameLoopManager* loop = scene.FindComponent<GameLoopManager>(true);
    const std::string rule = loop && !loop->EndRule().empty() ? std::string(loop->EndRule()) : "timeout";
    nlohmann::ordered_json racers = nlohmann::ordered_json::array();
    for (const CharacterBase* c : scene.FindComponents<CharacterBase>(true))
        racers.push_back({{"name", c->Owner().Name()}, {"stage", c->stageID}, {"sails", c->sails}});
    line["rule"] = rule;
    line["racers"] = std::move(racers);
    const CrateManager* crates = scene.FindComponent<CrateManager>(true);
    line["thrownBricks"] = crates ? crates->thrownBricks : 0;
    line["seaBricks"] = crates ? crates->seaBricks : 0;
}

}  // namespace app

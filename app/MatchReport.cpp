/*
 * Reads a scene's final state into the result line and listens for the end of its match.
 * AddMatchReport works from the components still found in the scene, which RunHeadless has already
 * told to quit; MatchEnd has to find the match loop before the end is raised, or it misses it.
 */
#include "app/MatchReport.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/bricks/CrateManager.h"
#include "game/characters/CharacterBase.h"
#include "game/match/GameLoopManager.h"
#include "game/match/UIManager.h"

namespace app {

void AddMatchReport(nlohmann::ordered_json& line, const engine::Scene& scene) {
    const GameLoopManager* loop = scene.FindComponent<GameLoopManager>(true);
    const std::string rule = loop && !loop->EndRule().empty() ? std::string(loop->EndRule()) : "timeout";
    nlohmann::ordered_json racers = nlohmann::ordered_json::array();
    for (const CharacterBase* c : scene.FindComponents<CharacterBase>(true))
        racers.push_back({{"name", c->Owner().Name()}, {"stage", c->stageID}, {"sails", c->sails}, {"bombs", c->bombs}});
    line["rule"] = rule;
    line["racers"] = std::move(racers);
    const UIManager* screens = scene.FindComponent<UIManager>(true);
    if (screens && screens->LastWin()) {
        line["stars"] = screens->LastWin()->stars;
        // Rounded to milliseconds: 83.45678 becomes 83457 and then 83.457.
        line["best"] = std::round(screens->LastWin()->record.bestSeconds.value_or(0.0) * 1000.0) / 1000.0;
    }
    const CrateManager* crates = scene.FindComponent<CrateManager>(true);
    line["thrownBricks"] = crates ? crates->thrownBricks : 0;
    line["seaBricks"] = crates ? crates->seaBricks : 0;
}

bool MatchEnd::Follow(engine::Scene& scene) {
    if (loop_) return false;
    loop_ = scene.FindComponent<GameLoopManager>();
    if (!loop_) return false;
    // The callback holds this, so a MatchEnd must not move and must outlive the loop; RunHeadless
    // declares it before the scene. The early return above keeps it to one subscription per loop.
    loop_->OnGameEnd.Add([this](bool isWin) {
        if (!isWin_) isWin_ = isWin;
    });
    return true;
}

}  // namespace app

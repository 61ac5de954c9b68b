// Races the shipped level over a range of seeds, as `bricktide --headless --autopilot --seed N`
// plays it (the autopilot on the stick, the start screen tapped after the first frame, 1/60 s
// frames), and tells what the program's result line does not: how long an enabled opponent
// stood still away from every boat. It also tallies the end rules and checks that every
// character's stage matches its boat trips.
//
//   race_stats [first seed] [last seed] [max seconds] [level file]
//
// By default seeds 1 to 50, 600 s (the program's limit) and the shipped level.
//
// One line per seed, then the totals.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/ai/CollectBricks.h"
#include "game/ai/StateName.h"
#include "game/ai/DropBomb.h"
#include "game/ai/MoveRandomOnStage.h"
#include "game/ai/MoveToBoat.h"
#include "game/ai/MoveToCrate.h"
#include "game/ai/MoveToPos.h"
#include "game/ai/SearchCrate.h"
#include "game/ai/StandartEnemy.h"
#include "game/autopilot/Autopilot.h"
#include "game/match/GameLoopManager.h"
#include "game/stages/Boat.h"

namespace {

constexpr float frameDelta = 1.0f / 60.0f;
// Less than this per frame, horizontally, is standing still (0.06 units a second).
constexpr float stillPerFrame = 1e-3f;
// Within this horizontal distance of a boat's place an opponent is at that boat.
constexpr float boatReach = 4.0f;

float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

struct Stillness {
    float seconds = 0.0f;
    std::string where;  // the opponent, its state and place when it stood longest
};

struct Match {
    std::string result = "timeout";
    std::string rule = "-";
    float seconds = 0.0f;
    std::vector<int> opponentStages;
    int tripMismatches = 0;  // characters whose stage differs from the boat trips they made
    Stillness longest;
};

Match Race(const engine::SceneData& level, uint32_t seed, double maxSeconds) {
    engine::Services services(engine::Database::InMemory());
    engine::Input input;
    Autopilot autopilot;
    engine::SceneSettings settings = level.Settings();
    settings.seed = seed;
    settings.drawn = false;
    engine::Scene scene(settings);
    scene.Provide(&services);
    scene.Provide(&input);
    scene.Load(level.Builder());

    Match match;
    std::optional<bool> end;
    GameLoopManager* loop = scene.FindComponent<GameLoopManager>();
    loop->OnGameEnd.Add([&](bool isWin) {
        if (end) return;
        end = isWin;
    });
    std::vector<glm::vec3> boats;
    for (const Boat* boat : scene.FindComponents<Boat>(true)) boats.push_back(boat->Node().Position());

    std::map<const StandartEnemy*, std::pair<glm::vec3, float>> still;  // last place, seconds still
    const auto maxFrames = static_cast<uint64_t>(maxSeconds / frameDelta);
    for (uint64_t frame = 1; frame <= maxFrames && !end; ++frame) {
        input.BeginFrame();
        autopilot.Steer(scene, input);
        scene.Frame(frameDelta);
        if (frame == 1)
            for (auto* button : scene.FindComponents<engine::UIButton>())
                if (button->fullScreen) {
                    button->Click();
                    break;
                }
        for (size_t i = 1; i < loop->_characters.size(); ++i) {
            const auto* enemy = dynamic_cast<const StandartEnemy*>(loop->_characters[i].Get());
            if (!enemy) continue;
            const glm::vec3 at = enemy->Node().Position();
            auto [entry, fresh] = still.try_emplace(enemy, at, 0.0f);
            auto& [last, seconds] = entry->second;
            const bool atBoat = std::ranges::any_of(boats, [&](glm::vec3 b) { return Flat(at, b) < boatReach; });
            if (!fresh && enemy->isCharacterEnabled && !atBoat && Flat(at, last) < stillPerFrame)
                seconds += frameDelta;
            else
                seconds = 0.0f;
            last = at;
            if (seconds > match.longest.seconds) {
                char where[160];
                std::snprintf(where, sizeof where, "%s in %s at (%.1f, %.1f, %.1f)", enemy->Owner().Name().c_str(),
                              StateName(enemy->CurrentState()), at.x, at.y, at.z);
                match.longest = {seconds, where};
            }
        }
    }
    match.seconds = static_cast<float>(scene.GetClock().time);
    if (end) match.result = *end ? "win" : "loss";
    if (!loop->EndRule().empty()) match.rule = std::string(loop->EndRule());
    for (const CharacterBase* c : scene.FindComponents<CharacterBase>(true)) match.tripMismatches += c->stageID != c->sails;
    for (size_t i = 1; i < loop->_characters.size(); ++i) match.opponentStages.push_back(loop->_characters[i]->stageID);
    scene.Quit();
    return match;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t first = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 1;
    const uint32_t last = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 50;
    const double maxSeconds = argc > 3 ? std::atof(argv[3]) : 600.0;
    const std::filesystem::path levelFile =
        argc > 4 ? std::filesystem::path(argv[4]) : std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json";

    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const engine::SceneData level = engine::LoadSceneFile(levelFile, types);

    std::map<std::string, int> results, rules;
    int tripMismatches = 0;
    Stillness longest;
    uint32_t longestSeed = 0;
    for (uint32_t seed = first; seed <= last; ++seed) {
        const Match m = Race(level, seed, maxSeconds);
        std::printf("seed %3u  %-7s %7.1f s  %-15s opponents on stages", seed, m.result.c_str(), m.seconds,
                    m.rule.c_str());
        for (int s : m.opponentStages) std::printf(" %d", s);
        std::printf("  longest still %.2f s (%s)\n", m.longest.seconds, m.longest.where.c_str());
        ++results[m.result];
        ++rules[m.rule];
        tripMismatches += m.tripMismatches;
        if (m.longest.seconds > longest.seconds) {
            longest = m.longest;
            longestSeed = seed;
        }
    }
    const int total = static_cast<int>(last - first + 1);
    std::printf("\nseeds %u-%u: %d wins, %d losses, %d timeouts; win rate %.0f%%\n", first, last, results["win"],
                results["loss"], results["timeout"], 100.0 * results["win"] / total);
    for (const auto& [rule, count] : rules) std::printf("  %-15s %d\n", rule.c_str(), count);
    std::printf("characters whose stage differs from their boat trips: %d\n", tripMismatches);
    std::printf("longest time an enabled opponent stood still away from a boat: %.2f s, seed %u, %s\n",
                longest.seconds, longestSeed, longest.where.c_str());
    return 0;
}

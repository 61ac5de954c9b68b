/*
 * Plays the level with the autopilot and prints a trace of the run for reading, without checking
 * any result. Environment variables choose the seed, the time limit and whether single bricks are
 * listed. Each pass steers, advances the scene, switches off enabled enemies and, twice per
 * simulated second, prints the player's state with crate and brick counts. The loop ends when the
 * game reports its end or the time runs out.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/autopilot/Autopilot.h"
#include "game/ai/StandartEnemy.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/RealBrick.h"
#include "game/bombs/Bomb.h"
#include "game/characters/PlayerControl.h"
#include "game/match/GameLoopManager.h"
TEST(Scratch, Trace) {
    engine::ComponentTypes types; RegisterLevelTypes(types);
    auto level = engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json", types);
    engine::Services services(engine::Database::InMemory());
    engine::Input input;
    auto settings = level.Settings(); settings.seed = std::getenv("SEED") ? atoi(std::getenv("SEED")) : 1;
    engine::Scene scene(settings); scene.Provide(&services); scene.Provide(&input);
    engine::LogCapture quiet;
    scene.Load(level.Builder());
    Autopilot pilot;
    std::optional<bool> end;
    int maxSec = std::getenv("SECS") ? atoi(std::getenv("SECS")) : 120;
    // The default of 120 seconds gives frames 1 to 7199.
    for (int f = 1; f < 60 * maxSec && !end; ++f) {
        input.BeginFrame();
        pilot.Steer(scene, input);
        scene.Frame(1.0f / 60.0f);
        if (f == 1) {
            // Subscribed before the click below; the handler fills the optional, which ends the
            // loop at its next test.
            scene.FindComponent<GameLoopManager>()->OnGameEnd.Add([&](bool w) { end = w; });
            for (auto* b : scene.FindComponents<engine::UIButton>()) if (b->fullScreen) { b->Click(); break; }
        }
        // Repeated every frame, so an enemy that becomes enabled later is switched off too.
        for (auto* e : scene.FindComponents<StandartEnemy>()) if (e->isCharacterEnabled) e->DisableCharacter();
        if (f % 30 == 0) {
            auto* p = scene.FindComponent<PlayerControl>();
            auto pos = p->Node().Position();
            int shown[3] = {0,0,0}, spawned[3] = {0,0,0};
            // The range test protects the three-element arrays. Adding the bool counts the spawned
            // crates among all those of a stage.
            for (auto* c : scene.FindComponents<BrickCrate>()) { if (c->stageID>=0&&c->stageID<3) { shown[c->stageID]++; spawned[c->stageID]+=c->isSpawned; } }
            int loose = 0, col = 0, red = 0;
            // Only bricks whose node has no parent are counted, here and in the listing below.
            for (auto* b : scene.FindComponents<RealBrick>()) if (!b->Node().Parent()) { loose++; col += b->IsCollectible(); red += b->BrickGameColor()==GameColors::Red; }
            auto st = input.Stick();
            if (std::getenv("BRICKS")) for (auto* b : scene.FindComponents<RealBrick>()) if (!b->Node().Parent()) { auto q=b->Node().Position(); printf("   brick (%.2f %.2f %.2f) c%d col%d\n", q.x,q.y,q.z,(int)b->BrickGameColor(), b->IsCollectible()); }
            // Crates are printed as spawned/total for stages 0 and 1.
            printf("t=%5.1f st%d pos(%6.2f %5.2f %6.2f) stick(%5.2f %5.2f) stack=%d bomb=%d crates0 %d/%d crates1 %d/%d loose=%d col=%d red=%d\n",
                   scene.GetClock().time, p->stageID, pos.x, pos.y, pos.z, st.x, st.y, p->_collector->BrickCount(), p->_bomb->CanDrop(),
                   spawned[0], shown[0], spawned[1], shown[1], loose, col, red);
        }
    }
    // The number is 1 only if the game ended within the limit. With 0, the word reads loss without
    // a result behind it.
    printf("end %d %s at %.1f\n", end.has_value(), end && *end ? "win":"loss", scene.GetClock().time);
}

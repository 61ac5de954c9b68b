#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ShippedPlay.h"
#include "engine/core/GameObject.h"
#include "game/autopilot/Pilot.h"
#include "game/bricks/RealBrick.h"
#include "game/match/GameLoopManager.h"

namespace gametest {
namespace {

// Pushed due west from the start for ten seconds: the first level's kerb holds the player on
// the sand; a later level's open shore lets it walk into the sea, which still loses.
TEST(Shore, AKerbHoldsAWalkerAndAnOpenShoreDoesNot) {
    struct Case {
        const char* level;
        bool kerbed;
    };
    for (const Case c : {Case{"01-first-harbour.json", true}, Case{"05-three-steps.json", false}}) {
        SCOPED_TRACE(c.level);
        ShippedPlay play(c.level);
        std::optional<bool> end;
        play.scene.FindComponent<GameLoopManager>()->OnGameEnd.Add([&](bool isWin) { end = isWin; });
        for (int i = 0; i < 10 * 60 && !end; ++i)
            play.Frame([](engine::Scene&, engine::Input& in) { in.SetStick({-1.0f, 0.0f}); });
        const glm::vec3 at = play.Player().Node().Position();
        if (c.kerbed) {
            EXPECT_FALSE(end.has_value()) << "still playing";
            EXPECT_GT(at.y, 1.9f) << "on the sand";
            EXPECT_GT(at.x, -15.0f) << "held inside the west shore";
        } else {
            EXPECT_EQ(end, std::optional<bool>(false)) << "the fall loses";
            EXPECT_LT(at.x, -15.0f) << "off the west shore";
        }
    }
}

// The jump onto a boat moves the character over the kerb: the expert wins the first level,
// boarding a boat at the kerbed shore and landing beyond the far island's kerb.
TEST(Shore, AKerbDoesNotStopTheJumpOntoABoat) {
    ShippedPlay play("01-first-harbour.json");
    std::optional<bool> end;
    play.scene.FindComponent<GameLoopManager>()->OnGameEnd.Add([&](bool isWin) { end = isWin; });
    std::unique_ptr<Pilot> expert = MakePilot(false, 1);
    for (int i = 0; i < 90 * 60 && !end; ++i) play.Frame([&](engine::Scene& s, engine::Input& in) { expert->Steer(s, in); });
    EXPECT_EQ(end, std::optional<bool>(true));
    EXPECT_EQ(play.Player().stageID, 1);
}

// A brick a burst throws towards an open shore lands on the sand about two units short of the
// edge, still moving at burst speed: the sand holds it there. (On sand as slippery as the rest
// it slid on over the edge.) It stays through time passing and the match going on around it.
TEST(Shore, ABrickThrownShortOfAnOpenShoreStaysOnTheSand) {
    ShippedPlay play("05-three-steps.json");
    RealBrick* brick = play.scene.FindComponents<RealBrick>(true).front();
    int sunk = 0;
    brick->OnLostToSea.Add([&] { ++sunk; });
    // The west shore of the first island is at x = -15, its sand at height 2.
    brick->Node().SetParent(nullptr, true);
    brick->Node().SetPosition({-10.5f, 3.45f, 0.0f});
    brick->Explode({-9.5f, 3.45f, 0.0f}, 5.0f, 0.0f, GameColors::Orange);
    brick->MarkBurst();
    brick->Node().SetLocalScale(glm::vec3(0.5f));
    for (int i = 0; i < 6 * 60; ++i) play.Frame([](engine::Scene&, engine::Input&) {});
    const glm::vec3 at = brick->Node().Position();
    EXPECT_EQ(sunk, 0) << "the sea did not take it";
    EXPECT_GT(at.y, 1.9f) << "on the sand";
    EXPECT_GT(at.x, -15.0f) << "inside the shore";
    EXPECT_LT(at.x, -12.0f) << "thrown as far as a burst throws";
}

}  // namespace
}  // namespace gametest

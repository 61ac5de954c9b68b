#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ShippedPlay.h"
#include "engine/core/GameObject.h"
#include "game/autopilot/Pilot.h"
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

}  // namespace
}  // namespace gametest

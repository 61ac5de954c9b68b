#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/autopilot/Pilot.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/CrateManager.h"
#include "game/characters/PlayerControl.h"
#include "game/match/EndStateHash.h"
#include "game/match/GameLoopManager.h"
#include "ShippedPlay.h"

namespace gametest {
namespace {

constexpr int Seconds20 = 20 * 60;

void PlayNovice(ShippedPlay& play, uint32_t seed, int frames) {
    std::unique_ptr<Pilot> novice = MakePilot(true, seed);
    for (int i = 0; i < frames; ++i) play.Frame([&](engine::Scene& s, engine::Input& in) { novice->Steer(s, in); });
}

// The novice's thumb draws on its own stream: the same seed pushes the same stick, and those
// sticks alone, played back without it, end the match in the same state, so a recording of
// a novice run replays.
TEST(Novice, PlaysTheSameFromItsSeedAndItsSticksReplayWithoutIt) {
    ShippedPlay first("05-three-steps.json", 3), second("05-three-steps.json", 3);
    PlayNovice(first, 3, Seconds20);
    PlayNovice(second, 3, Seconds20);
    EXPECT_EQ(first.sticks, second.sticks);
    EXPECT_EQ(EndStateHashText(first.scene), EndStateHashText(second.scene));

    ShippedPlay replay("05-three-steps.json", 3);
    for (size_t i = 1; i < first.sticks.size(); ++i)
        replay.Frame([&](engine::Scene&, engine::Input& in) { in.SetStick(first.sticks[i]); });
    EXPECT_EQ(EndStateHashText(replay.scene), EndStateHashText(first.scene)) << "the scene never drew for the novice";
    EXPECT_EQ(replay.scene.Rand().Draws(), first.scene.Rand().Draws());

    ShippedPlay other("05-three-steps.json", 3);
    PlayNovice(other, 4, Seconds20);
    EXPECT_NE(other.sticks, first.sticks) << "another seed, another thumb";
}

// One crate shown, the player south of the island's middle with the crate to one side: on
// screen (to the east, where the camera looks ahead) the novice walks up to it and lets go
// beside it; off screen (far to the west, beyond the picture's edge) it never learns of it and
// heads for the middle instead.
TEST(Novice, WalksToACrateOnScreenButNotToOneOffScreen) {
    struct Case {
        float crateX;
        bool onScreen;
    };
    for (const Case c : {Case{6.0f, true}, Case{-14.0f, false}}) {
        SCOPED_TRACE(c.crateX);
        ShippedPlay play("01-first-harbour.json");
        const glm::vec3 start(0.0f, 2.0f, -7.0f), cratePlace(c.crateX, 2.0f, -7.0f);
        auto& crates = *play.scene.FindComponent<CrateManager>();
        while (crates.ActiveCrates(0).size() > 1) crates.RemoveActiveCrate(0, *crates.ActiveCrates(0).back());
        BrickCrate& crate = *crates.ActiveCrates(0).front();
        crate.Node().SetPosition(cratePlace);
        play.Player().Node().SetPosition(start);
        play.Frame([](engine::Scene&, engine::Input&) {});
        const auto shown = engine::Camera::Main(play.scene)->WorldToScreen(cratePlace, {720.0f, 1280.0f});
        ASSERT_TRUE(shown.has_value());
        ASSERT_EQ(shown->x >= 0.0f && shown->x <= 720.0f && shown->y >= 0.0f && shown->y <= 1280.0f, c.onScreen);

        std::unique_ptr<Pilot> novice = MakePilot(true, 1);
        float nearest = 1e9f, furthestNorth = start.z;
        for (int i = 0; i < 120; ++i) {
            play.Frame([&](engine::Scene& s, engine::Input& in) { novice->Steer(s, in); });
            const glm::vec3 at = play.Player().Node().Position();
            nearest = std::min(nearest, glm::length(glm::vec2(at.x - cratePlace.x, at.z - cratePlace.z)));
            furthestNorth = std::max(furthestNorth, at.z);
        }
        if (c.onScreen) {
            EXPECT_LT(nearest, 2.5f) << "walked up to the crate it saw";
        } else {
            EXPECT_GT(nearest, 10.0f) << "an unseen crate draws nobody";
            EXPECT_GT(furthestNorth, start.z + 4.0f) << "it went looking towards the middle";
        }
    }
}

}  // namespace
}  // namespace gametest

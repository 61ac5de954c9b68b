/*
 * Follows a boat's colour groups as bricks arrive, from the first piece shown to the moment the
 * boat gains an owner and sails. Deliveries and the manual launch are routines, so the tests start
 * them on a separate Runner and step the scene to let them advance. Pieces are read back as child
 * indices of a group, which shows which piece was added or knocked out and when.
 */
#include "RoadFixture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gametest {
namespace {

class BoatTest : public Roads {
protected:
    BoatTest() : home(Object("Home", {20, 1, 20})), runner(Object("Stack").AddComponent<Runner>()) {}

    // Delivers one brick of the colour as a stack would, on the stack's component.
    void Deliver(Boat& boat, GameColors color, CharacterBase* by = nullptr) {
        // The brick starts out under the home object, and the routine runs on the runner, so the
        // scene has to be stepped before the delivery completes.
        RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
        brick.SetColor(color);
        runner.StartRoutine(boat.AddBrickToBoat(&brick, by));
    }
    // Switches pieces on directly, without a delivery, so no other colour loses a piece and no
    // routine starts.
    static void Show(Boat& boat, int color, std::initializer_list<int> pieces) {
        for (int i : pieces) Group(boat, color).Children()[i]->Owner().SetActive(true);
    }

    engine::GameObject& home;
    Runner& runner;
};

TEST_F(BoatTest, ADeliveryKnocksOutTheFirstShownPieceOfEveryOtherColour) {
    Boat& boat = MakeBoat({0, 1, 10}, 5);
    Step();
    Show(boat, 0, {0});
    Show(boat, 1, {1, 2});
    Show(boat, 2, {0, 3});
    // The score is the colour's own shown pieces minus those of the other colours: 2 of its own
    // against 1 + 2 = 3, so -1.
    EXPECT_EQ(boat.GetSuccessRate(1), 2 - 3);

    // Orange fills group 1. Group 0 loses its piece at once, and group 2 keeps 0 and 3 until the
    // brick has landed, then loses 0, its first shown piece. In group 1 the brick fills the gap at
    // piece 0.
    Deliver(boat, GameColors::Orange);
    EXPECT_TRUE(boat.IsConstructing());
    EXPECT_TRUE(Shown(boat, 0).empty()) << "a lower group loses its piece at once";
    EXPECT_EQ(Shown(boat, 2), (std::vector<int>{0, 3})) << "a higher group only after the flight";
    StepSeconds(2.1f);
    EXPECT_EQ(Shown(boat, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Shown(boat, 2), (std::vector<int>{3}));
    EXPECT_FALSE(boat.IsConstructing());
    EXPECT_TRUE(scene.Find("Boat/Construct")->GetComponent<engine::ParticleSystem>()->IsPlaying());

    Deliver(boat, GameColors::Gray);  // no group of its own: it only knocks pieces out
    StepSeconds(2.1f);
    EXPECT_EQ(Shown(boat, 1), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Shown(boat, 2).empty());
    EXPECT_EQ(boat.Owner(), nullptr);
}

TEST_F(BoatTest, ScoresAreZeroForABoatWithNothingShown) {
    Boat& boat = MakeBoat({0, 1, 10}, 4);
    Step();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(boat.GetSuccessRate(c), 0) << c;
}

TEST_F(BoatTest, AGroupOfTwelveTakesElevenBricks) {
    PlayerControl& player = Walker({-10, 1, 0});
    Boat& boat = MakeBoat({0, 1, 10}, 12);
    // With 0.1 s per brick and 0.2 s stepped after each, one delivery is finished before the next
    // begins.
    SetField(boat, "brickConstructionTime", 0.1f);
    Step();
    engine::LogCapture log;
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(boat.Owner(), nullptr) << i;
        Deliver(boat, GameColors::Red, &player);
        StepSeconds(0.2f);
    }
    // The eleventh brick gives the boat its owner, and all twelve pieces are shown by then
    // although only eleven were delivered.
    EXPECT_EQ(boat.Owner(), &player);
    EXPECT_EQ(Shown(boat, 0).size(), 12u);
    EXPECT_EQ(log.Lines().front(), "sailing");
}

TEST_F(BoatTest, MoveManualWaitsThreeSecondsThenSailsShowingOnlyTheCharactersColour) {
    PlayerControl& player = Walker({-10, 1, 0});
    Boat& boat = MakeBoat({0, 1, 10}, 4);
    Step();
    Show(boat, 0, {0});
    Show(boat, 1, {0, 1});
    SetField(*player._collector, "playerGameColor", GameColors::Orange);
    engine::GameObject& preview = *scene.Find("Boat/Preview");
    engine::Collider& border = *scene.Find("Boat/Border")->GetComponent<engine::BoxCollider>();
    engine::LogCapture log;
    runner.StartRoutine(boat.MoveManual(&player));
    // The checks sit on both sides of the three-second wait: at 2.9 s nothing has changed, and at
    // 3.1 s the boat has its owner.
    StepSeconds(2.9f);
    EXPECT_EQ(boat.Owner(), nullptr);
    EXPECT_EQ(Shown(boat, 0), std::vector<int>{0});
    StepSeconds(0.2f);
    EXPECT_EQ(boat.Owner(), &player);
    EXPECT_TRUE(Shown(boat, 0).empty());
    EXPECT_EQ(Shown(boat, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Shown(boat, 2).empty());
    EXPECT_TRUE(preview.ActiveSelf());
    EXPECT_TRUE(border.Enabled());
    StepSeconds(8.0f);
    EXPECT_EQ(player.stageID, 1);
    const auto lines = log.Lines();
    // Unlike a boat filled brick by brick, one launched by hand does not log this line.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "sailing"), lines.end());
}

}  // namespace
}  // namespace gametest

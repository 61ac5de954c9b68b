#include "RoadFixture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gametest {
namespace {

class RoadTest : public Roads {
protected:
    // Steps until the condition holds, at most `seconds`; false if it never did.
    template <class Condition>
    bool StepUntil(Condition done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Puts the player where it stands; its capsule and volume follow.
    void Teleport(PlayerControl& player, glm::vec3 at) { player.Node().SetPosition({at.x, 1.0f, at.z}); }
};

TEST_F(RoadTest, ABrickGoesFromAHiddenCrateThroughABlastAStackAndABoatBackHome) {
    PlayerControl& player = Walker({-6, 1, -6});
    Boat& boat = MakeBoat({0, 1, 10}, 4);
    SetField(boat, "brickConstructionTime", 0.5f);
    Step();
    manager->PrepareLists(1);
    manager->CreateCrate(0, {0, 1, 0});
    ASSERT_EQ(manager->AvailableCrates(0).size(), 1u);
    BrickCrate& crate = *manager->AvailableCrates(0)[0];
    std::vector<Brick*> bricks;
    for (const auto& b : crate.Bricks()) bricks.push_back(b.Get());
    EXPECT_FALSE(crate.Owner().ActiveSelf());
    EXPECT_FALSE(crate.IsUsable()) << "a crate that never burst has counted no returns";

    // Shown: its bricks appear half a second later, white, at home on the lid.
    manager->ActivateCrateAtStage(0);
    EXPECT_EQ(manager->ActiveCrates(0).size(), 1u);
    EXPECT_TRUE(manager->AvailableCrates(0).empty());
    StepSeconds(0.4f);
    EXPECT_FALSE(bricks[0]->Owner().ActiveSelf());
    EXPECT_FALSE(crate.isSpawned);
    StepSeconds(0.2f);
    EXPECT_TRUE(bricks[0]->Owner().ActiveSelf());
    EXPECT_TRUE(crate.isSpawned);

    // The player's bomb bursts it: the bricks fly out red at half size and the crate hides.
    player._bomb->Drop({-1.5f, 1.3f, 0});
    ASSERT_TRUE(StepUntil([&] { return !crate.Owner().ActiveSelf(); }, 1.5f));
    EXPECT_TRUE(manager->ActiveCrates(0).empty());
    EXPECT_TRUE(manager->AvailableCrates(0).empty());
    for (Brick* brick : bricks) {
        EXPECT_EQ(brick->Node().Parent(), nullptr);
        EXPECT_EQ(brick->BrickGameColor(), GameColors::Red);
        EXPECT_NEAR(brick->Node().LossyScale().x, 0.5f, 1e-5f);
    }
    EXPECT_FALSE(crate.IsUsable());

    // They land and become collectible; the fake one bounces and goes home by itself.
    ASSERT_TRUE(StepUntil([&] { return bricks[0]->IsCollectible() && bricks[1]->IsCollectible(); }, 3.0f));
    ASSERT_TRUE(StepUntil([&] { return bricks[2]->Node().Parent() != nullptr; }, 3.0f));
    EXPECT_EQ(crate.currBrickCount, 1);

    // Running into them stacks them on the player's back.
    for (int i = 0; i < 2; ++i) {
        Teleport(player, bricks[i]->Node().Position());
        ASSERT_TRUE(StepUntil([&] { return bricks[i]->Node().Parent() == player._collector->BrickContainer(); }, 0.5f))
            << "brick " << i;
    }
    StepSeconds(0.3f);
    EXPECT_EQ(player._collector->BrickCount(), 2);
    EXPECT_TRUE(Near(bricks[1]->Node().LocalPosition(), {0, 0, 0.35f}));

    // At the boat each flies to a red slot, shows it and goes home; then the crate is available.
    Teleport(player, {0, 1, 9.5f});
    ASSERT_TRUE(StepUntil([&] { return player._collector->BrickCount() == 0 && !boat.IsConstructing(); }, 3.0f));
    EXPECT_EQ(Shown(boat, 0), (std::vector<int>{0, 1}));
    for (Brick* brick : bricks) EXPECT_EQ(brick->BrickGameColor(), GameColors::White);
    EXPECT_EQ(bricks[0]->Node().Parent()->Owner().Name(), "Slots");
    EXPECT_EQ(crate.currBrickCount, 3);
    EXPECT_TRUE(crate.IsUsable());
    ASSERT_EQ(manager->AvailableCrates(0).size(), 1u);
    EXPECT_EQ(manager->AvailableCrates(0)[0].Get(), &crate);
    EXPECT_EQ(boat.Owner(), nullptr);
}

TEST_F(RoadTest, AFinishedBoatSailsItsBuilderToTheNextStage) {
    PlayerControl& player = Walker({0, 1, 5});
    Boat& boat = MakeBoat({0, 1, 10}, 4);
    SetField(boat, "brickConstructionTime", 0.2f);
    SetField(boat, "_boatTransitionTime", 1.0f);
    Step();
    player.EnableCharacter();
    engine::GameObject& home = Object("Home", {20, 1, 0});
    for (int i = 0; i < 3; ++i) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
        brick.SetParent(player._collector->BrickContainer(), {0, 0, 0.35f * static_cast<float>(i)});
        brick.SetColor(GameColors::Red);
    }
    int arrivals = 0;
    player.OnStageChange.Add([&](CharacterBase&) { ++arrivals; });
    engine::GameObject& border = *scene.Find("Boat/Border");
    engine::GameObject& preview = *scene.Find("Boat/Preview");
    const glm::vec3 land = scene.Find("Boat/Land")->Node().Position();
    const glm::vec3 end = scene.Find("Boat/End")->Node().Position();

    engine::LogCapture log;
    Teleport(player, {0, 1, 9.5f});
    ASSERT_TRUE(StepUntil([&] { return boat.Owner() != nullptr; }, 3.0f));
    EXPECT_EQ(boat.Owner(), &player);
    EXPECT_EQ(Shown(boat, 0), (std::vector<int>{0, 1, 2, 3})) << "three slots and the finishing piece";
    EXPECT_FALSE(preview.ActiveSelf());
    EXPECT_FALSE(border.GetComponent<engine::BoxCollider>()->Enabled());

    ASSERT_TRUE(StepUntil([&] { return arrivals > 0; }, 5.0f));
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(player.stageID, 1);
    EXPECT_LT(glm::distance(player.Node().Position(), land), 0.3f);
    EXPECT_LT(glm::distance(scene.Find("Boat/Model")->Node().Position(), end), 0.5f);
    Step();  // the sail ends once the jump off has
    EXPECT_FALSE(boat.Enabled());
    const auto lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sailing"), 1);
    const auto turns = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("rotation t:"); });
    EXPECT_NEAR(static_cast<double>(turns), 15.0, 1.0) << "each frame of the sail's last quarter";
}

}  // namespace
}  // namespace gametest

#include "RoadFixture.h"

#include "engine/render/ParticleSystem.h"

namespace gametest {
namespace {

class CrateTest : public Roads {
protected:
    CrateTest() {
        Step();
        manager->PrepareLists(2);
    }
    // The new crate is read back as the last entry of the stage's available list, so this relies
    // on CreateCrate appending to it.
    BrickCrate& Build(int stage, glm::vec3 at) {
        manager->CreateCrate(stage, at);
        return *manager->AvailableCrates(stage).back();
    }
    static Brick& BrickOf(BrickCrate& crate, size_t i) { return *crate.Bricks()[i]; }
};

TEST_F(CrateTest, ACrateKeepsItsTemplatesOwnRotation) {
    crateTemplate.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    BrickCrate& crate = Build(0, {4, 1, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(crate.Node().Rotation(), crateTemplate.rotation)), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(crate.Node().Position(), {4, 1, 0}));
}

TEST_F(CrateTest, ABlastDuringTheSpawnDelayLeavesTheCrateClosed) {
    BrickCrate& crate = Build(0, {0, 1, 0});
    manager->ActivateCrateAtStage(0);
    // Half the wait: 0.3 s is still inside the spawn delay, while the second 0.3 s below brings
    // the total to 0.6 s, which is past it.
    StepSeconds(0.3f);
    crate.Explode({-1, 1.5f, 0}, 6.0f, 4.0f, GameColors::Blue);
    EXPECT_TRUE(crate.Owner().ActiveSelf());
    EXPECT_EQ(BrickOf(crate, 0).Node().Parent()->Owner().Name(), "Slots");
    EXPECT_EQ(BrickOf(crate, 0).BrickGameColor(), GameColors::White);
    StepSeconds(0.3f);
    crate.Explode({-1, 1.5f, 0}, 6.0f, 4.0f, GameColors::Blue);
    EXPECT_FALSE(crate.Owner().ActiveSelf());
    EXPECT_EQ(BrickOf(crate, 0).BrickGameColor(), GameColors::Blue) << "the bomb's colour";
}

// Shown between frames, a crate has its first frame only in the next one; its bricks come 0.5 s
// after that, the later of its two starts, and only once.
TEST_F(CrateTest, OnItsFirstShowingTheBricksComeHalfASecondAfterItsFirstFrame) {
    BrickCrate& crate = Build(0, {0, 1, 0});
    manager->ActivateCrateAtStage(0);
    Step(30);  // 0.5 s after the showing, but only 29 frames after the crate's first
    EXPECT_FALSE(BrickOf(crate, 0).Owner().ActiveSelf()) << "the showing's own start was not replaced";
    EXPECT_FALSE(crate.isSpawned);
    Step();
    EXPECT_TRUE(BrickOf(crate, 0).Owner().ActiveSelf());
    EXPECT_TRUE(crate.isSpawned);
}

TEST_F(CrateTest, ABurstPushesEachBrickAwayFromTheLineThroughTheBlast) {
    // Without gravity the velocities read after one step come from the burst alone.
    scene.System<engine::PhysicsWorld>().SetGravity(glm::vec3(0.0f));
    BrickCrate& crate = Build(0, {0, 1, 0});
    manager->ActivateCrateAtStage(0);
    StepSeconds(0.6f);
    // Right above the middle brick, far up: the outer ones fly sideways, the middle one not at all.
    crate.Explode(BrickOf(crate, 1).Node().Position() + glm::vec3(0, 10, 0), 6.0f, 4.0f, GameColors::Red);
    Step();
    const glm::vec3 left = BrickOf(crate, 0).GetComponent<engine::Rigidbody>()->Velocity();
    const glm::vec3 middle = BrickOf(crate, 1).GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_TRUE(Near(left, {-6, 0, 0}, 1e-3f)) << left.x << " " << left.y;
    EXPECT_TRUE(Near(middle, glm::vec3(0.0f), 1e-3f));
    EXPECT_EQ(BrickOf(crate, 1).BrickGameColor(), GameColors::Red);
    EXPECT_NEAR(BrickOf(crate, 1).Node().LossyScale().x, 0.5f, 1e-5f);
}

// The boards fly from where the crate bursts, every time, and go on flying once the crate has
// hidden: they leave it at the first burst.
TEST_F(CrateTest, ABurstThrowsTheCratesBoardsWhereverItBursts) {
    BrickCrate& crate = Build(0, {0, 1, 0});
    engine::GameObject& boards = scene.CreateObject("Boards", &crate.Node());
    boards.Node().SetLocalPosition({0, 0.6f, 0});
    auto& effect = boards.AddComponent<engine::ParticleSystem>();
    effect.startLifetime = {5.0f, 5.0f};
    effect.bursts = {{0.0f, 4}};
    SetField(crate, "burstFX", &boards);
    manager->ActivateCrateAtStage(0);
    StepSeconds(0.6f);
    crate.Explode({-1, 1.5f, 0}, 6.0f, 4.0f, GameColors::Blue);
    EXPECT_FALSE(crate.Owner().ActiveSelf());
    EXPECT_TRUE(boards.ActiveInHierarchy()) << "the boards outlive the hidden crate";
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_TRUE(Near(boards.Node().Position(), {0, 1.6f, 0}));

    crate.Node().SetPosition({5, 1, 2});  // the crate shown again elsewhere bursts there
    for (const auto& brick : crate.Bricks()) brick->ResetParent();
    Step();
    ASSERT_TRUE(crate.IsUsable()) << "its bricks came home";
    manager->ActivateCrateAtStage(0);
    StepSeconds(0.6f);
    crate.Explode({4, 1.5f, 2}, 6.0f, 4.0f, GameColors::Blue);
    EXPECT_TRUE(Near(boards.Node().Position(), {5, 1.6f, 2}));
}

TEST_F(CrateTest, ReturnsAreCountedNotBricks) {
    BrickCrate& crate = Build(0, {0, 1, 0});
    manager->ActivateCrateAtStage(0);
    StepSeconds(0.6f);
    crate.Explode({-2, 1.5f, 0}, 1.0f, 4.0f, GameColors::Red);
    Brick& twice = BrickOf(crate, 0);
    // The same brick returned twice brings the count to 2, one short of the 3 that make the crate
    // usable.
    twice.ResetParent();
    twice.ResetParent();
    EXPECT_FALSE(crate.IsUsable());
    EXPECT_TRUE(manager->AvailableCrates(0).empty());
    BrickOf(crate, 1).ResetParent();  // the third return, with one brick still out
    EXPECT_TRUE(crate.IsUsable());
    ASSERT_EQ(manager->AvailableCrates(0).size(), 1u);
    BrickOf(crate, 2).ResetParent();
    EXPECT_FALSE(crate.IsUsable()) << "past the count it is not usable until its next burst";
    EXPECT_EQ(manager->AvailableCrates(0).size(), 1u) << "and it is listed once";
}

TEST_F(CrateTest, ShowingACrateClearsOnlyTheFirstTenCollidersInItsBox) {
    scene.System<engine::PhysicsWorld>().SetGravity(glm::vec3(0.0f));
    // In the air, so the ground is not among what the box finds.
    BrickCrate& crate = Build(1, {0, 6, 0});
    engine::GameObject& home = Object("Home", {30, 6, 30});
    std::vector<RealBrick*> loose;
    // The x positions run from -1.1 to 1.1 in steps of 0.2, which puts all twelve bricks above the
    // crate, while the far one at x = 5 lies outside the box.
    for (int i = 0; i < 12; ++i) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
        brick.ClearParent();
        brick.Node().SetPosition({-1.1f + 0.2f * static_cast<float>(i), 6.5f, 0.7f});
        loose.push_back(&brick);
    }
    RealBrick& far = MakeBrick<RealBrick>(scene, &home.Node());
    far.ClearParent();
    far.Node().SetPosition({5, 6.5f, 0});
    manager->ActivateCrateAtStage(1);
    // Bricks 0 to 9 are back under their home and 10 and 11 still have no parent, so the check
    // also depends on the box reporting colliders in the order they were made.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(loose[i]->Node().Parent() == &home.Node(), i < 10) << i;
    EXPECT_EQ(far.Node().Parent(), nullptr);
    EXPECT_TRUE(crate.Owner().ActiveSelf());
}

}  // namespace
}  // namespace gametest

/*
 * Takes the player's bomb through its whole cycle: tinted on the first frame, laid, filling its
 * gauge, blowing, vanishing, then returning to the character and recharging. The fixture builds
 * the bomb's parts by hand and connects them through its named fields, so a test has to call Build
 * and then step a frame before it checks anything. The last test sets a crate, a rival's stack and
 * a loose brick around the blast and checks the colour each brick ends up with.
 */
#include "RoadFixture.h"

#include <stdexcept>

#include "engine/ui/UIImage.h"
#include "game/bombs/GradientContainer.h"

namespace gametest {
namespace {

// The player's bomb with everything its template gives it: body, ring, blast and fuse effects,
// the gauge, its collider, and gradient lists of `ringCount` and five colours.
class BombTest : public Roads {
protected:
    // The parts must be in place before the first Step, because that frame reads the gradients and
    // tints the body, effects and gauge. The player comes first, since the bomb is taken from it.
    void Build(int ringCount = 5) {
        player = &Walker({0, 1, 0});
        bomb = player->_bomb.Get();
        engine::GameObject& node = bomb->Owner();
        auto& collider = node.AddComponent<engine::SphereCollider>();
        collider.isTrigger = true;
        // Starts disabled, as for a carried bomb; Drop enables it and the blast disables it again.
        collider.SetEnabled(false);
        scene.Find("Player/Bomb/Mesh")->AddComponent<engine::MeshRenderer>().mesh = engine::MeshKind::Bomb;
        auto effect = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& o = Object(name, node.Node().Position(), &node.Node());
            o.AddComponent<engine::ParticleSystem>();
            return o;
        };
        auto image = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& o = Object(name, {}, &node.Node());
            o.AddComponent<engine::UIImage>();
            return o;
        };
        SetField(*bomb, "_ring", &effect("Ring"));
        SetField(*bomb, "_splash", &effect("Splash"));
        SetField(*bomb, "wick", std::vector<engine::GameObject*>{&effect("Wick")});
        SetField(*bomb, "inner", &image("Fill"));
        SetField(*bomb, "outer", &image("Frame"));
        // The two lists use different steps, 0.1 and 0.2, so a value read from an effect shows
        // both which list and which index it came from.
        SetField(*bomb, "_ringGradients", &Gradients("Rings", ringCount, 0.1f));
        SetField(*bomb, "_splashGradients", &Gradients("Splashes", 5, 0.2f));
    }
    // Colour i of a list is the colour (step * i, 0, 0, 1), so a test can tell which was taken.
    engine::GameObject& Gradients(const char* name, int count, float step) {
        engine::GameObject& o = Object(name);
        auto& list = o.AddComponent<GradientContainer>();
        for (int i = 0; i < count; ++i) {
            engine::ParticleColor c;
            c.color = {step * static_cast<float>(i), 0, 0, 1};
            list.Gradients.push_back(c);
        }
        return o;
    }
    engine::UIImage& Image(const char* name) const { return *Part(name).GetComponent<engine::UIImage>(); }
    engine::ParticleSystem& Effect(const char* name) const { return *Part(name).GetComponent<engine::ParticleSystem>(); }
    engine::Material& Body() const { return Part("Mesh").GetComponent<engine::MeshRenderer>()->material; }
    // A part of the bomb, wherever the bomb is.
    engine::GameObject& Part(const char* name) const {
        // Searches the bomb's direct children rather than a scene path, because a laid bomb has no
        // parent and a path through the player would no longer reach it. An unknown name throws
        // and so fails the test.
        for (engine::Transform* child : bomb->Node().Children())
            if (child->Owner().Name() == name) return child->Owner();
        throw std::runtime_error(name);
    }

    PlayerControl* player = nullptr;
    Bomb* bomb = nullptr;
};

TEST_F(BombTest, TheFirstFrameTintsTheBodyAndTheEffectsAndSpacesThreeRingPulses) {
    Build();
    SetField(*player->_collector, "playerGameColor", GameColors::Blue);
    Step();
    EXPECT_EQ(Body().GetColor(engine::Material::MainColor), GameColorValues::Of(GameColors::Blue));
    engine::ParticleSystem& ring = Effect("Ring");
    EXPECT_FLOAT_EQ(ring.duration, 1.0f);  // the countdown
    ASSERT_EQ(ring.bursts.size(), 3u);
    // Three pulses spread evenly over the one-second countdown fall at 0, 1/3 and 2/3 s.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ring.bursts[k].time, k / 3.0f, 1e-6f);
        EXPECT_EQ(ring.bursts[k].count, 1);
    }
    // Blue is index 2 in both lists: 0.1 * 2 = 0.2 for the ring and 0.2 * 2 = 0.4 for the splash.
    EXPECT_FLOAT_EQ(ring.colorOverLifetime.color.x, 0.2f);
    EXPECT_FLOAT_EQ(Effect("Splash").colorOverLifetime.color.x, 0.4f);
    const glm::vec4 gauge(glm::vec3(GameColorValues::Of(GameColors::Blue)), 0.75f);
    EXPECT_EQ(Image("Fill").color, gauge);
    EXPECT_EQ(Image("Frame").color, gauge);
    EXPECT_FALSE(Image("Fill").Owner().ActiveSelf());
}

// White is index 4. The splash list has five entries, so it gives 0.2 * 4 = 0.8, but a ring list
// of four ends at index 3 and falls back to entry 0, whose red is 0.
TEST_F(BombTest, AColourBeyondTheRingListTakesItsFirstRing) {
    Build(4);
    SetField(*player->_collector, "playerGameColor", GameColors::White);
    Step();
    EXPECT_FLOAT_EQ(Effect("Ring").colorOverLifetime.color.x, 0.0f);
    EXPECT_FLOAT_EQ(Effect("Splash").colorOverLifetime.color.x, 0.8f);
}

TEST_F(BombTest, LaidItFillsItsGaugeBlowsVanishesAndRechargesOnTheCharacter) {
    Build();
    Step();
    // Remembered before the drop so the bomb can be checked for returning to exactly the same
    // place on the character.
    const glm::vec3 carried = bomb->Node().LocalPosition();
    engine::Collider& collider = *bomb->GetComponent<engine::Collider>();
    bomb->Drop({3, 1.3f, 0});
    bomb->Drop({-3, 1.3f, 0});
    EXPECT_FALSE(bomb->CanDrop());
    EXPECT_EQ(bomb->Node().Parent(), nullptr);
    EXPECT_TRUE(Near(bomb->Node().Position(), {3, 1.3f, 0})) << "the second drop is ignored";
    EXPECT_TRUE(collider.Enabled());
    EXPECT_TRUE(Image("Fill").Owner().ActiveSelf());
    EXPECT_TRUE(Effect("Wick").IsEmitting());
    EXPECT_TRUE(Effect("Ring").IsEmitting());

    engine::UIImage& fill = Image("Fill");
    int frames = 0;
    // The frame limit ends the loop if the gauge never fills, so a broken bomb fails the checks
    // below instead of hanging the test.
    while (fill.fillAmount < 1.0f && frames < 120) {
        EXPECT_FALSE(Effect("Splash").IsEmitting());
        Step();
        ++frames;
    }
    EXPECT_FALSE(Effect("Splash").IsEmitting()) << "the gauge is full one frame before the blast";
    Step();
    EXPECT_TRUE(Effect("Splash").IsEmitting());
    EXPECT_FALSE(Effect("Wick").IsEmitting());
    EXPECT_FALSE(fill.Owner().ActiveSelf());
    EXPECT_FALSE(collider.Enabled());
    EXPECT_FALSE(Part("Mesh").ActiveSelf());

    // Within this quarter second the body is visible again and the bomb is back under the player
    // at its old local position, but it is not yet charged.
    StepSeconds(0.25f);
    EXPECT_TRUE(Part("Mesh").ActiveSelf());
    EXPECT_EQ(bomb->Node().Parent(), &player->Node());
    EXPECT_TRUE(Near(bomb->Node().LocalPosition(), carried));
    StepSeconds(0.5f);
    EXPECT_NEAR(Body().GetFloat(engine::Material::FillAmount), 0.55f, 0.05f);  // back 0.05 s after the vanish
    engine::Animator& animator = *player->GetComponent<engine::Animator>();
    // Cleared by hand so that finding it true below proves the bomb set it again when its recharge
    // finished.
    animator.SetBool("HasBomb", false);
    StepSeconds(0.6f);
    EXPECT_TRUE(bomb->CanDrop());
    EXPECT_TRUE(animator.GetBool("HasBomb")) << "told the character it is back";
    EXPECT_GE(Body().GetFloat(engine::Material::FillAmount), 1.0f);
}

TEST_F(BombTest, TheBlastReachesCratesStacksAndLooseBricksInTheOwnersColour) {
    Build();
    PlayerControl& rival = Walker({-2, 1, 2});
    SetField(*rival._collector, "playerGameColor", GameColors::Orange);
    Step();
    // Changed after the first Step, so the rival is set up like a player and then counts as an
    // opponent when the blast reaches it.
    rival._collector->isPlayer = false;  // built as the player's is, but an opponent here
    engine::GameObject& home = Object("Home", {30, 1, 30});
    RealBrick& carried = MakeBrick<RealBrick>(scene, &home.Node());
    carried.SetParent(rival._collector->BrickContainer(), {0, 0, 0});
    RealBrick& loose = MakeBrick<RealBrick>(scene, &home.Node());
    // Detached from its home before it is placed, so the blast meets a brick that belongs to no
    // one.
    loose.ClearParent();
    loose.Node().SetPosition({3, 1.2f, -2});
    // The stage lists must exist before a crate is created in them, and the crate is activated
    // afterwards; the 0.6 s below then runs before the bomb is laid.
    manager->PrepareLists(1);
    manager->CreateCrate(0, {3, 1, 2});
    BrickCrate& crate = *manager->AvailableCrates(0)[0];
    manager->ActivateCrateAtStage(0);
    StepSeconds(0.6f);
    // Drops the pulses recorded during the preparation, so the list compared at the end holds just
    // those from the bomb.
    services.haptics.Clear();

    // From here the crate and the loose brick are both about 2.8 units away and the rival about
    // 3.6, and the blast is expected to reach all three. Stepping 1.1 s covers the one-second
    // countdown and the blast.
    bomb->Drop({1, 1.3f, 0});
    StepSeconds(1.1f);
    EXPECT_FALSE(crate.Owner().ActiveSelf()) << "burst";
    EXPECT_EQ(crate.Bricks()[0]->BrickGameColor(), GameColors::Red);
    // A stack of another colour turns gray and leaves its carrier, whereas crate and loose bricks
    // take the bomb owner's colour, here Red.
    EXPECT_EQ(carried.BrickGameColor(), GameColors::Gray) << "another colour's stack is scattered";
    EXPECT_EQ(rival._collector->BrickCount(), 0);
    EXPECT_EQ(loose.BrickGameColor(), GameColors::Red);
    EXPECT_EQ(services.haptics.Played(),
              (std::vector<engine::HapticPulse>{engine::HapticPulse::Medium, engine::HapticPulse::Medium}))
        << "the player's bomb and the player's own stack, which it leaves alone";
}

}  // namespace
}  // namespace gametest

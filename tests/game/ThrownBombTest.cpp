#include "BrickFixture.h"

#include "engine/core/Log.h"
#include "game/bombs/Bomb.h"
#include "game/bombs/BombLauncher.h"
#include "game/bombs/Bomber.h"
#include "game/bricks/RealBrick.h"

namespace gametest {
namespace {

struct Catapulted : Bomber {
    explicit Catapulted(float throwTime) : Bomber(throwTime) {
        movementCurve.keys = {{0, 0}, {0.5f, 2}, {1, 0}};
        throwDistance = 6.0f;
        radius = 2.0f;
        bombForce = 10.0f;
    }
};

// A catapult at (0, 1, 0) facing +x, its bomber resting one unit above it, thrown 6 units in
// 1 s along an arc 2 high, with a blast of radius 2.
class ThrownBomb : public Bricks {
protected:
    Bomber& MakeBomber(float throwTime = 1.0f) {
        engine::GameObject& catapult = Object("Catapult", {0, 1, 0});
        catapult.Node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        engine::GameObject& o = Object("Bomber", {}, &catapult.Node());
        o.Node().SetLocalPosition({0, 1, 0});
        o.AddComponent<engine::MeshRenderer>().mesh = engine::MeshKind::Bomb;
        Bomber& bomber = o.AddComponent<Catapulted>(throwTime);
        Step();  // its first frame
        return bomber;
    }
    // A loose brick lying at `at`.
    RealBrick& LooseBrick(glm::vec3 at) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, nullptr, at);
        brick.ClearParent();
        brick.GetComponent<engine::Collider>()->SetEnabled(true);
        return brick;
    }
    static bool Shown(const Bomber& b) { return b.GetComponent<engine::MeshRenderer>()->Enabled(); }
};

TEST_F(ThrownBomb, FliesAlongTheArcBlastsHidesAndComesBackReady) {
    Bomber& bomber = MakeBomber();
    const glm::vec3 start = bomber.Node().Position();
    engine::LogCapture log;
    bomber.StartThrowing();
    EXPECT_FALSE(bomber.CanThrow());
    EXPECT_EQ(bomber.Node().Parent(), nullptr);
    EXPECT_TRUE(Near(bomber.Node().Position(), start)) << "the first step is the start plus the curve at 0";
    StepSeconds(0.5f);
    EXPECT_TRUE(Near(bomber.Node().Position(), start + glm::vec3(3, 2, 0), 0.25f)) << "half way, at the top";
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown(bomber)) << "hidden after its blast";
    EXPECT_TRUE(Near(bomber.Node().Position(), start + glm::vec3(6, 0, 0), 0.25f));
    StepSeconds(4.8f);
    EXPECT_FALSE(bomber.CanThrow());
    StepSeconds(0.3f);
    EXPECT_TRUE(bomber.CanThrow());
    EXPECT_TRUE(Shown(bomber));
    EXPECT_EQ(bomber.Node().Parent(), &scene.Find("Catapult")->Node());
    EXPECT_TRUE(Near(bomber.Node().LocalPosition(), {0, 1, 0}));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front(), "Throwing");
}

}  // namespace
}  // namespace gametest

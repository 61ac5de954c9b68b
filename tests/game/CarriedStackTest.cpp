#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShippedPlay.h"
#include "engine/core/GameObject.h"
#include "game/bricks/Brick.h"

namespace gametest {
namespace {

// A carried stack stands straight up whichever way its carrier runs, turns or presses into a
// kerb: a lean would hide its height from the camera above.
TEST(CarriedStack, StaysUprightWhileItsCarrierRunsTurnsAndMeetsTheKerb) {
    ShippedPlay play("01-first-harbour.json");
    PlayerControl& player = play.Player();
    engine::Transform* stack = nullptr;
    for (engine::Transform* child : player.Node().Children())
        if (child->Owner().Name() == "PlayerStack") stack = child;
    ASSERT_NE(stack, nullptr);
    const std::vector<Brick*> bricks = play.scene.FindComponents<Brick>(true);
    ASSERT_GE(bricks.size(), 6u);
    for (int i = 0; i < 6; ++i) bricks[i]->SetParent(stack, {0.0f, 0.0f, 0.35f * static_cast<float>(i)});

    // Eight headings, each long enough to start, turn and, near the shore, press into the kerb.
    float worst = 0.0f;
    for (int heading = 0; heading < 8; ++heading) {
        const float a = glm::radians(45.0f * static_cast<float>(heading));
        for (int f = 0; f < 50; ++f) {
            play.Frame([&](engine::Scene&, engine::Input& in) { in.SetStick({std::cos(a), std::sin(a)}); });
            ASSERT_EQ(stack->Children().size(), 6u);
            const glm::vec3 rise = stack->Children().back()->Position() - stack->Children().front()->Position();
            ASSERT_GT(rise.y, 0.0f);
            worst = std::max(worst, std::atan2(std::hypot(rise.x, rise.z), rise.y));
        }
    }
    EXPECT_LT(glm::degrees(worst), 1.0f);
}

}  // namespace
}  // namespace gametest

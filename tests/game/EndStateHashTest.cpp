/*
 * Checks that the end-state hash is repeatable and reacts to the smallest change in characters,
 * bricks and boats. The changes are applied one after another and never undone, so each hash is
 * compared with the one just before it and not with the first.
 */
#include "RoadFixture.h"

#include <cmath>
#include <functional>

#include "game/match/EndStateHash.h"

namespace gametest {
namespace {

class EndStateHashTest : public Roads {};

TEST_F(EndStateHashTest, EveryPartOfTheEndStateCountsToTheLastBit) {
    PlayerControl& player = Walker({0, 1, 0});
    Boat& boat = MakeBoat({0, 1, 10});
    engine::GameObject& home = Object("Home", {5, 1, 5});
    RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
    Step();
    const uint64_t start = EndStateHash(scene);
    EXPECT_EQ(EndStateHash(scene), start) << "the same state hashes alike";

    // nextafter gives the closest larger float, so a hash that rounded positions before mixing
    // them in would miss this step.
    auto nudge = [](engine::Transform& node) {
        glm::vec3 p = node.Position();
        p.x = std::nextafter(p.x, 1e9f);
        node.SetPosition(p);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a character one float step further", [&] { nudge(player.Node()); }},
        {"a character on another stage", [&] { player.stageID = 1; }},
        {"a brick one float step further", [&] { nudge(brick.Node()); }},
        {"a brick of another colour", [&] { brick.SetColor(GameColors::Red); }},
        {"a boat piece shown", [&] { Group(boat, 2).Children()[0]->Owner().SetActive(true); }},
        {"a boat's model moved", [&] { nudge(Group(boat, 0).Parent()->Owner().Node()); }},
    };
    uint64_t last = start;
    for (const Case& c : cases) {
        c.change();
        const uint64_t now = EndStateHash(scene);
        EXPECT_NE(now, last) << c.what << " must change the hash";
        last = now;
    }
    // Sixteen characters fit a 64-bit value written as hex digits of 4 bits each.
    EXPECT_EQ(EndStateHashText(scene).size(), 16u);
}

}  // namespace
}  // namespace gametest

#include "OpponentFixture.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace gametest {
namespace {

// A lone opponent on a two-island arena whose boats need three bricks of a colour: it has to
// bomb crates, collect its bricks, deliver them and sail across, all by its decision table.
TEST_F(Opponents, ALoneOpponentCollectsDeliversAndSailsToTheLastStage) {
    BuildArena(2);
    StandartEnemy& enemy = Enemy();
    enemy.EnableCharacter();
    engine::LogCapture log;
    std::set<std::string> visited;
    for (int frame = 0; frame < 90 * 60 && ends.empty(); ++frame) {
        Step();
        visited.insert(StateOf(enemy));
    }
    EXPECT_EQ(ends, std::vector<bool>{false});  // it arrived first: the player lost
    EXPECT_EQ(enemy.stageID, 1);
    for (const char* state : {"SearchCrate", "MoveToCrate", "DropBomb", "MoveToPos", "CollectBricks", "MoveToBoat"})
        EXPECT_TRUE(visited.contains(state)) << state;
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& l) { return l.starts_with("Remained brick:"); }));
    EXPECT_EQ(std::ranges::count(lines, std::string("sailing")), 1);
}

}  // namespace
}  // namespace gametest

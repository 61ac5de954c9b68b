#include <gtest/gtest.h>

#include "game/hud/Tutorial.h"

namespace gametest {
namespace {

// Each prompt waits for its own deed: what a later step asks for moves nothing on before its
// turn, and one deed moves the tutorial on by one prompt only.
TEST(Tutorial, AdvancesOnEachStepsEventInOrder) {
    using Step = Tutorial::Step;
    struct Deed {
        const char* what;
        Tutorial::Progress progress;
        Step after;
    };
    Tutorial::Progress p;
    auto with = [&p](auto change) {
        change(p);
        return p;
    };
    Step step = Step::Walk;
    const Deed deeds[] = {
        {"standing still", p, Step::Walk},
        {"a bomb before walking", with([](auto& q) { q.bombs = 1; }), Step::Walk},
        {"walking", with([](auto& q) { q.walked = 3.0f; }), Step::Bomb},
        {"the bomb already dropped", p, Step::Collect},
        {"nothing carried yet", p, Step::Collect},
        {"a brick picked up", with([](auto& q) { q.carried = 1; }), Step::Carry},
        {"still carrying", p, Step::Carry},
        {"a piece placed", with([](auto& q) { q.placed = 1; }), Step::Sail},
        {"the boat not done", p, Step::Sail},
        {"sailing", with([](auto& q) { q.sailing = true; }), Step::Done},
        {"after the end", p, Step::Done},
    };
    for (const Deed& d : deeds) {
        step = Tutorial::Next(step, d.progress);
        EXPECT_EQ(step, d.after) << d.what;
    }
}

}  // namespace
}  // namespace gametest

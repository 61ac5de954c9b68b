/*
 * Checks that an event calls its listeners in the order of adding, and that a listener may add or
 * remove others while a raise is running. Listeners append to one vector, so a single comparison
 * shows both who was called and when.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

namespace engine {
namespace {

TEST(Event, CallsListenersInOrderAdded) {
    Event<int> e;
    std::vector<int> calls;
    e.Add([&](int v) { calls.push_back(v * 1); });
    e.Add([&](int v) { calls.push_back(v * 10); });
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20}));
}

TEST(Event, AddAndRemoveDuringRaise) {
    Event<> e;
    std::vector<int> calls;
    Event<>::ListenerId second = 0;
    e.Add([&] {
        calls.push_back(1);
        e.Remove(second);             // not called after its removal
        e.Add([&] { calls.push_back(3); });  // first called by the next raise
    });
    second = e.Add([&] { calls.push_back(2); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // The first listener plus one added by each of the two raises; removing the same id a second
    // time changes nothing.
    EXPECT_EQ(e.Count(), 3u);
}

}  // namespace
}  // namespace engine

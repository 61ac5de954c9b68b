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

// A listener that adds many (enough to move a vector's storage several times) is still whole
// while it runs, and every added one is called from the next raise on; so is one added before
// a raise nested inside the first.
TEST(Event, ListenersAddedDuringARaiseLeaveTheRunningOneIntact) {
    Event<int> e;
    std::vector<int> calls;
    // Captures small enough to live inside the listener's own slot, which a move would free.
    e.Add([&](int depth) {
        for (int i = 0; i < 100; ++i) e.Add([&](int) { calls.push_back(2); });
        if (depth == 0) e.Raise(1);
        calls.push_back(1);
    });
    e.Raise(0);
    // The nested raise: the first listener again, then the hundred it added first.
    EXPECT_EQ(calls.size(), 1u + 100u + 1u);
    EXPECT_EQ(calls.back(), 1);
    calls.clear();
    e.Raise(1);
    EXPECT_EQ(calls.size(), 1u + 200u);
    EXPECT_EQ(e.Count(), 301u);
}

}  // namespace
}  // namespace engine

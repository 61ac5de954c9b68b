/*
 * Checks that a seeded random source repeats its sequence, that its draw count marks its place in
 * that sequence, and that results stay in bounds. A second source with the same seed can therefore
 * catch up by skipping as many draws.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, SkippingItsDrawsBringsAFreshSourceToTheSamePlace) {
    Random a(7);
    for (int i = 0; i < 50; ++i) {
        a.Range(0, 3);  // may draw more than once
        a.InsideUnitCircle();
    }
    Random b(7);
    b.Skip(a.Draws());
    EXPECT_EQ(b.Draws(), a.Draws());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
}

TEST(Random, RangesStayInBounds) {
    Random r(3);
    bool sawMin = false;
    for (int i = 0; i < 5000; ++i) {
        // The whole-number form leaves out its upper end, giving 2, 3 or 4; the float form below
        // may reach its own.
        int n = r.Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5);
        // Stays true once a 2 has turned up, so a range that never gave its minimum would fail.
        sawMin |= n == 2;
        float f = r.Range(5.0f, 15.0f);
        ASSERT_GE(f, 5.0f);
        ASSERT_LE(f, 15.0f);
        glm::vec2 c = r.InsideUnitCircle();
        ASSERT_LE(glm::dot(c, c), 1.0f);
        ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(4, 4), 4);  // empty range gives its minimum
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace engine

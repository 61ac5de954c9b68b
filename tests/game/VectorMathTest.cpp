/*
 * Pins down the edge behaviour of the vector helpers: tiny vectors, zero directions, interpolation
 * factors outside 0 to 1, and the colour table. Expected values are exact where the helper must
 * return a given constant and carry a tolerance where rounding enters.
 */
#include <gtest/gtest.h>

#include "game/core/GameColorValues.h"
#include "game/core/VectorMath.h"

namespace {

TEST(VectorMath, ZeroAndEqualityUseTheSquaredThreshold) {
    struct Case {
        glm::vec3 v;
        bool zero;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{9e-6f, 0, 0}, true},     // squared 8.1e-11: below the threshold
        {{1.1e-5f, 0, 0}, false},  // squared 1.21e-10
        {{0, -1, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VectorMath::IsZero(c.v), c.zero) << c.v.x;
        // The shift by 3 rounds the small offset, but each case stays on its side: 9e-6 becomes
        // about 9.06e-6 and 1.1e-5 about 1.097e-5.
        EXPECT_EQ(VectorMath::Equal(c.v + glm::vec3(3, 4, 5), glm::vec3(3, 4, 5)), c.zero);
    }
}

TEST(VectorMath, NormalizeGivesZeroAtOrBelowTheEpsilon) {
    EXPECT_EQ(VectorMath::Normalize({1e-5f, 0, 0}), glm::vec3(0));
    EXPECT_NEAR(glm::length(VectorMath::Normalize({2e-5f, 0, 0})), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(VectorMath::Normalize({0, 0, -7}), glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
}

TEST(VectorMath, LookRotationTurnsForwardOntoDirection) {
    for (glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(1, 0, 1), glm::vec3(0, 1, 0)}) {
        glm::quat q = VectorMath::LookRotation(dir);
        EXPECT_NEAR(glm::distance(q * glm::vec3(0, 0, 1), glm::normalize(dir)), 0.0f, 1e-5f);
    }
    glm::quat q = VectorMath::LookRotation({1, 0, 0});
    EXPECT_NEAR(glm::distance(q * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    // A zero direction gives the identity rotation; glm's constructor takes w first.
    EXPECT_EQ(VectorMath::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(VectorMath, InterpolationsClampAndQuaternionLerpIsUnit) {
    // Unclamped, a factor of 1.5 would give 5, and -1 in the next line would give -10.
    EXPECT_EQ(VectorMath::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(VectorMath::Lerp(glm::vec3(0), glm::vec3(10), -1.0f), glm::vec3(0));
    glm::quat a(1, 0, 0, 0), b = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0));
    // A plain average of these two quaternions has length cos(42.5°), about 0.74, so the result
    // must be normalized.
    EXPECT_NEAR(glm::length(VectorMath::Lerp(a, b, 0.5f)), 1.0f, 1e-6f);
    EXPECT_EQ(VectorMath::Reflect({1, -1, 0}, {0, 1, 0}), glm::vec3(1, 1, 0));
}

TEST(GameColorValues, TableMatchesTheColours) {
    EXPECT_EQ(GameColorValues::Of(GameColors::Red), glm::vec4(1, 0.35f, 0.66f, 1));
    EXPECT_EQ(GameColorValues::Of(GameColors::White), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(GameColorValues::Colors.size(), 5u);
}

}  // namespace

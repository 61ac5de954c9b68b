/*
 * Checks an animation curve's value without keys, between keys, on a key and beyond both ends.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurve, BlendsLinearlyBetweenKeysAndHoldsTheEnds) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f) << "no keys";
    curve.keys = {{0.0f, 1.0f}, {0.5f, 3.0f}, {0.5f, -1.0f}, {1.0f, 0.0f}};
    // Two keys share time 0.5: exactly there the first one's 3 holds, while 0.75 lies halfway from
    // the second one's -1 to 0.
    const std::pair<float, float> cases[] = {{-1.0f, 1.0f}, {0.0f, 1.0f},  {0.25f, 2.0f},
                                             {0.5f, 3.0f},  {0.75f, -0.5f}, {2.0f, 0.0f}};
    for (auto [t, value] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(t), value) << t;
}

}  // namespace
}  // namespace engine

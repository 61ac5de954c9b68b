#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderScale.h"

namespace {

using engine::RenderScale;

constexpr double budget = 1000.0 / 60.0;

// A frame's time at a scale: the game's own work plus pixels, which go with the scale's square.
using Load = std::function<double(float scale)>;

Load Pixels(double work, double pixelsAtFull) {
    return [=](float s) { return work + pixelsAtFull * s * s; };
}

struct Played {
    int late = 0;     // frames over the budget
    int changes = 0;  // steps taken either way
};

Played Play(RenderScale& scale, const Load& load, int frames) {
    Played played;
    for (int i = 0; i < frames; ++i) {
        const float before = scale.Value();
        const double ms = load(before);
        if (ms > budget) ++played.late;
        scale.FrameTook(ms, budget);
        if (scale.Value() != before) ++played.changes;
    }
    return played;
}

TEST(RenderScale, AFixedScaleKeepsWhateverTheFramesTake) {
    for (float asked : {1.0f, 0.5f, 0.25f}) {
        RenderScale scale = RenderScale::Fixed(asked);
        Play(scale, Pixels(2.0, 60.0), 600);
        EXPECT_EQ(scale.Value(), asked);
        Play(scale, Pixels(0.5, 1.0), 600);
        EXPECT_EQ(scale.Value(), asked);
    }
    EXPECT_EQ(RenderScale::Fixed(0.1f).Value(), RenderScale::MinFixed) << "clamped to the smallest that is drawn";
    EXPECT_EQ(RenderScale::Fixed(3.0f).Value(), 1.0f);
}

TEST(RenderScale, AutomaticSettlesOnTheLargestStepThatHoldsTheBudget) {
    const struct {
        const char* what;
        double work, pixels;
        float settled;
    } cases[] = {
        {"a frame with room stays sharp", 2.0, 10.0, 1.0f},
        {"a frame just over the budget steps down once", 2.0, 15.5, 0.85f},
        {"a weak GPU", 2.0, 22.0, 0.7f},
        {"far too slow: the smallest step and no lower", 3.0, 120.0, 0.5f},
    };
    for (const auto& c : cases) {
        RenderScale scale = RenderScale::Automatic();
        const Played played = Play(scale, Pixels(c.work, c.pixels), 1800);
        EXPECT_FLOAT_EQ(scale.Value(), c.settled) << c.what;
        EXPECT_LE(played.changes, 6) << c.what << ": it must not swing between steps";
        if (c.settled > 0.5f) {
            EXPECT_LE(played.late, 12) << c.what << ": at most a few late frames per step down";
        }
    }
}

TEST(RenderScale, OneSlowFrameDoesNotStepDownButAStallingRunDoes) {
    RenderScale scale = RenderScale::Automatic();
    int frame = 0;
    // A slow frame every second (a level loading, a first draw of something) among quick ones.
    Play(scale, [&](float) { return ++frame % 60 == 0 ? 80.0 : 6.0; }, 600);
    EXPECT_EQ(scale.Value(), 1.0f);
    Play(scale, [](float) { return 40.0; }, 2);
    EXPECT_LT(scale.Value(), 1.0f) << "two late frames in a row";
}

TEST(RenderScale, ClimbsBackWhenTheLoadEasesAndWaitsLongerAfterAFailedClimb) {
    RenderScale scale = RenderScale::Automatic();
    Play(scale, Pixels(2.0, 36.0), 600);
    ASSERT_FLOAT_EQ(scale.Value(), 0.6f);
    const Played eased = Play(scale, Pixels(1.0, 6.0), 1200);
    EXPECT_EQ(scale.Value(), 1.0f);
    EXPECT_EQ(eased.late, 0);

    // Close to the edge: the guess lets it climb, the frames there say no. Each failed try waits
    // twice as long as the one before, so the late frames stay few.
    RenderScale edge = RenderScale::Automatic();
    const Played tries = Play(edge, [](float s) { return s > 0.9f ? 17.5 : 6.0 + 5.0 * s; }, 3600);
    EXPECT_FLOAT_EQ(edge.Value(), 0.85f);
    EXPECT_LE(tries.changes, 12);
    EXPECT_LE(tries.late, 20);
}

}  // namespace

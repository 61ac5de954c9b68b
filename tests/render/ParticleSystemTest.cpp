/*
 * Runs a particle effect inside a real scene, frame by frame, and checks what lives, where it is
 * and how it looks. The fixture owns the scene and one object with the effect; a test sets the
 * effect's fields, calls Play, advances time with Step and then reads the particles. Emission
 * happens as frames pass, so a test steps at least once after Play before it counts. The last test
 * needs no scene and evaluates a colour directly.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Times in the tests turn into frame counts at this rate: 30 steps are half a second.
constexpr float frame = 1.0f / 60.0f;

// The order of the members matters: the object is created in the scene and the effect on the
// object, and members are initialized in the order they are declared.
class Particles : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("Effect");
    engine::ParticleSystem& effect = object.AddComponent<engine::ParticleSystem>();

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(frame);
    }
    // Particles born so far, as long as none has died yet.
    size_t Born() const { return effect.Particles().size(); }
};

// The bomb's ring: three bursts of one over its countdown, at 0, 1/3 and 2/3 of it.
TEST_F(Particles, BurstsFireOnceEachAtTheirTimesAfterPlay) {
    effect.duration = 3.0f;
    // Ten seconds outlast the whole test, so the number of live particles equals the number born.
    effect.startLifetime = {10.0f, 10.0f};
    effect.bursts = {{0.0f, 1}, {1.0f, 1}, {2.0f, 1}};
    Step(5);
    EXPECT_EQ(Born(), 0u) << "nothing before Play";

    effect.Play();
    Step(1);
    EXPECT_EQ(Born(), 1u);
    Step(58);  // just before one second
    EXPECT_EQ(Born(), 1u);
    // Frame 61 since Play. Checking at 59 and 61 frames rather than at 60 keeps rounding in the
    // summed frame times from deciding the result.
    Step(2);
    EXPECT_EQ(Born(), 2u);
    Step(60);
    EXPECT_EQ(Born(), 3u);
    // 241 frames, about 4 seconds, are well past the duration of 3.
    Step(120);
    EXPECT_EQ(Born(), 3u) << "no burst again once the duration has passed";
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_TRUE(effect.IsPlaying()) << "still playing while particles live";
}

TEST_F(Particles, PlayStartsTheClockAgainAndLoopingRepeatsTheBursts) {
    effect.duration = 0.5f;
    effect.startLifetime = {10.0f, 10.0f};
    effect.bursts = {{0.0f, 2}};
    effect.Play();
    Step(10);
    effect.Play();
    Step(1);
    // Two from each Play: starting again rewinds the clock but leaves the living particles alone.
    EXPECT_EQ(Born(), 4u);

    // Without this the four earlier particles, which live for ten seconds, would be counted below
    // as well.
    effect.Clear();
    effect.looping = true;
    effect.Play();
    Step(45);  // 0.75 s: the burst at 0 and again at 0.5
    EXPECT_EQ(Born(), 4u);
    EXPECT_TRUE(effect.IsEmitting());
}

TEST_F(Particles, RateEmitsEvenlyAndStopLetsLiveParticlesFinish) {
    effect.duration = 10.0f;
    effect.rateOverTime = 30.0f;
    effect.startLifetime = {0.5f, 0.5f};
    effect.Play();
    Step(30);
    // 30 a second for half a second makes 15. One either way is allowed for a birth or a death
    // that falls on the edge of a frame.
    EXPECT_NEAR(static_cast<double>(Born()), 15.0, 1.0);
    effect.Stop();
    Step(1);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_GT(Born(), 0u);
    // 40 frames are about 0.67 seconds, longer than the 0.5 second life of even the youngest
    // particle.
    Step(40);
    EXPECT_EQ(Born(), 0u);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(Particles, HidingClearsAndPlayOnAwakePlaysWhenShown) {
    effect.startLifetime = {10.0f, 10.0f};
    effect.bursts = {{0.0f, 3}};
    effect.playOnAwake = true;
    object.SetActive(false);
    object.SetActive(true);  // a confetti object shown by the screens
    Step(1);
    EXPECT_EQ(Born(), 3u);
    object.SetActive(false);
    // No frame runs in between, so hiding has to clear the particles at once.
    EXPECT_EQ(Born(), 0u);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(Particles, NeverMoreThanMaxParticles) {
    effect.maxParticles = 5;
    effect.startLifetime = {10.0f, 10.0f};
    effect.bursts = {{0.0f, 50}};
    effect.Play();
    Step(1);
    EXPECT_EQ(Born(), 5u);
}

TEST_F(Particles, WorldParticlesStayBehindLocalOnesMoveWithTheNode) {
    effect.startSpeed = {0.0f, 0.0f};
    effect.startLifetime = {10.0f, 10.0f};
    effect.bursts = {{0.0f, 1}};
    effect.Play();
    Step(1);
    object.Node().SetPosition({5, 0, 0});
    EXPECT_EQ(effect.WorldPosition(effect.Particles()[0]), glm::vec3(0, 0, 0));

    effect.Clear();
    effect.space = engine::ParticleSystem::Space::Local;
    effect.Play();
    Step(1);
    // The particle was born with the node at x = 5. In world space it would still be there; in
    // local space it follows to 7.
    object.Node().SetPosition({7, 0, 0});
    EXPECT_EQ(effect.WorldPosition(effect.Particles()[0]), glm::vec3(7, 0, 0));
}

// A crate's boards fall, land where the crate stood and lie there; the node moving on after
// Play does not move the floor.
TEST_F(Particles, FallingParticlesLandOnTheFloorBelowWhereTheyWerePlayed) {
    object.Node().SetPosition({0, 2, 0});
    effect.startSpeed = {3.0f, 3.0f};
    effect.startLifetime = {10.0f, 10.0f};
    effect.startSpin = {90.0f, 90.0f};
    effect.gravity = 20.0f;
    effect.floorBelow = 0.5f;
    effect.shape = engine::ParticleSystem::Shape::Hemisphere;
    effect.bursts = {{0.0f, 4}};
    effect.Play();
    // Moved before the first frame, so the floor has to be fixed by Play itself: 2 - 0.5 = 1.5. A
    // floor worked out at birth would lie at 8.5.
    object.Node().SetPosition({0, 9, 0});
    Step(120);
    ASSERT_EQ(Born(), 4u);
    for (const auto& p : effect.Particles()) {
        EXPECT_FLOAT_EQ(p.position.y, 1.5f);
        EXPECT_EQ(p.velocity, glm::vec3(0.0f)) << "a landed board lies still";
        EXPECT_EQ(p.spin, 0.0f);
    }
    // Zero means no floor, not a floor at the node's own height.
    effect.floorBelow = 0.0f;
    effect.Play();
    Step(60);
    EXPECT_LT(effect.Particles().back().position.y, 0.0f) << "without a floor they fall on";
}

TEST_F(Particles, ColourAndSizeFollowTheParticlesLife) {
    effect.startSpeed = {0.0f, 0.0f};
    effect.startLifetime = {1.0f, 1.0f};
    effect.startSize = {2.0f, 2.0f};
    effect.sizeOverLifetime = {1.0f, 0.0f};
    effect.startColor.color = {1, 0, 0, 1};
    effect.colorOverLifetime.mode = engine::ParticleColor::Mode::Gradient;
    effect.colorOverLifetime.gradient.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    effect.bursts = {{0.0f, 1}};
    effect.Play();
    Step(1);
    Step(30);  // half a life later
    const auto& p = effect.Particles()[0];
    // Halfway between the keys' alphas of 1 and 0. One frame is 1/60 of this life, about 0.017, so
    // the tolerance covers being a frame off.
    EXPECT_NEAR(effect.ColorOf(p).a, 0.5f, 0.02f);
    // The gradient multiplies the start colour: its green of 1 times the start's 0 stays 0.
    EXPECT_EQ(effect.ColorOf(p).g, 0.0f);
    // The start size of 2 times 0.5. A frame changes it by about 0.033, hence the wider tolerance.
    EXPECT_NEAR(effect.SizeOf(p), 1.0f, 0.04f);
}

TEST(ParticleColors, EachModeEvaluatesAsDescribed) {
    using Mode = engine::ParticleColor::Mode;
    engine::ParticleColor c;
    c.color = {1, 0, 0, 1};
    c.colorMax = {0, 0, 1, 1};
    c.gradient.keys = {{0.25f, {0, 1, 0, 1}}, {0.75f, {0, 0, 0, 0}}};
    // A single key holds its colour at every t.
    c.gradientMax.keys = {{0.0f, {1, 1, 1, 1}}};
    struct Case {
        Mode mode;
        float t, pick;
        glm::vec4 expected;
    };
    // The pick is a particle's own fixed share between two choices, and t is its age from 0 to 1.
    // For TwoGradients both are read at t = 0.5, giving (0, 0.5, 0, 0.5) and white, then mixed
    // half and half. RandomColor must ignore t: at 0.9 the gradient would give all zeros.
    const Case cases[] = {
        {Mode::Color, 0.9f, 0.3f, {1, 0, 0, 1}},
        {Mode::Gradient, 0.0f, 0.0f, {0, 1, 0, 1}},   // before the first key
        {Mode::Gradient, 0.5f, 0.0f, {0, 0.5f, 0, 0.5f}},
        {Mode::Gradient, 1.0f, 0.0f, {0, 0, 0, 0}},   // after the last key
        {Mode::TwoColors, 0.0f, 0.25f, {0.75f, 0, 0.25f, 1}},
        {Mode::TwoGradients, 0.5f, 0.5f, {0.5f, 0.75f, 0.5f, 0.75f}},
        {Mode::RandomColor, 0.9f, 0.5f, {0, 0.5f, 0, 0.5f}},  // the gradient at the particle's pick
    };
    for (const Case& k : cases) {
        c.mode = k.mode;
        const glm::vec4 got = c.Evaluate(k.t, k.pick);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], k.expected[i], 1e-5f) << "mode " << static_cast<int>(k.mode);
    }
}

}  // namespace

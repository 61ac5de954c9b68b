/*
 * Measures each synthesized sound as raw samples, then drives the player through a fake output
 * that records what it is told to start. The fake writes into a vector owned by the test, so the
 * results stay readable after the output itself has been handed to the player. History and output
 * are checked side by side because they can differ: a sound played before there is an output shows
 * up in the history alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

using engine::Audio;
using engine::SoundClip;

TEST(Synth, EverySoundIsShortAudibleAndWithinRange) {
    const auto bank = engine::SynthesizeSounds(22050);
    const char* names[] = {"pickup", "deliver", "tick", "blast", "crate", "splash", "sail", "win", "lose", "tap"};
    // With every name found below, equal sizes mean the bank holds these names and no others.
    EXPECT_EQ(bank.size(), std::size(names));
    for (const char* name : names) {
        ASSERT_TRUE(bank.count(name)) << name;
        EXPECT_TRUE(engine::IsSoundName(name)) << name;
        const SoundClip& clip = bank.find(name)->second;
        EXPECT_EQ(clip.rate, 22050);
        EXPECT_GT(clip.Seconds(), 0.02f) << name;
        EXPECT_LT(clip.Seconds(), 1.5f) << name << ": a sound of the game is a short one";
        double energy = 0.0;
        float peak = 0.0f;
        for (float s : clip.samples) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            energy += s * s;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 0.9f + 1e-6f) << name;
        // Root mean square over the clip, so a lone spike does not pass for a long sound: one
        // sample of 0.9 among 22050 gives about 0.006.
        EXPECT_GT(std::sqrt(energy / clip.samples.size()), 0.02) << name << " is (nearly) silent";
        // No click at the ends: the envelope starts and stops at rest.
        EXPECT_LT(std::fabs(clip.samples.front()), 0.05f) << name;
        EXPECT_LT(std::fabs(clip.samples.back()), 0.05f) << name;
    }
    EXPECT_FALSE(engine::IsSoundName("boing"));
}

struct FakeOutput : engine::AudioOutput {
    struct Started {
        size_t samples;
        float pitch, volume;
    };
    // Borrowed from the test: it has to be alive at each Start call.
    std::vector<Started>* starts;
    explicit FakeOutput(std::vector<Started>* s) : starts(s) {}
    void Start(const SoundClip& clip, float pitch, float volume) override { starts->push_back({clip.samples.size(), pitch, volume}); }
};

TEST(Audio, PlaysKnownSoundsOnItsOutputAndWarnsOnceOfAnUnknownOne) {
    Audio audio;
    std::vector<FakeOutput::Started> starts;
    audio.Play("tap");  // no output yet: recorded only
    audio.SetOutput(std::make_unique<FakeOutput>(&starts));
    engine::LogCapture log;
    audio.Play("pickup", 1.5f, 0.5f);
    audio.Play("bong");
    audio.Play("bong");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GT(starts[0].samples, 0u);
    EXPECT_EQ(starts[0].pitch, 1.5f);
    EXPECT_EQ(starts[0].volume, 0.5f);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"no sound named \"bong\""});
    ASSERT_EQ(audio.History().size(), 2u);
    EXPECT_EQ(audio.History()[0].name, "tap");
    EXPECT_EQ(audio.History()[1].name, "pickup");

    // Muting drops even a known sound before it reaches the output or the history, so the counts
    // stay at 1 and 2.
    audio.SetMuted(true);
    audio.Play("blast");
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(audio.History().size(), 2u);
}

}  // namespace

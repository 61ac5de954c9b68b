/*
 * Checks the synthesized music and ambience loops, the mixer that plays them and the Audio object
 * that chooses them. The first two tests pull 16-bit samples out of a real Mixer and judge their
 * levels. The last one gives Audio an output that merely records calls, so it checks what Audio
 * asks for and in which order, not the sound. Timing matters throughout: a mixer keeps its place
 * between pulls, and Audio makes its music on another thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Music.h"

namespace {

using engine::Ambience;
using engine::LoopLayer;
using engine::Mixer;
using engine::MusicMood;
using engine::SoundClip;

constexpr int rate = 8000;  // enough to hear the shape, and quick to make

// The peak of each 10 ms block, in 16-bit counts.
std::vector<int> BlockPeaks(const std::vector<std::int16_t>& out) {
    // At 8000 samples a second a block is 80 samples. A shorter rest at the end is dropped: 200
    // samples give two peaks and the last 40 are ignored.
    std::vector<int> peaks;
    for (size_t i = 0; i + rate / 100 <= out.size(); i += rate / 100) {
        int peak = 0;
        for (size_t k = i; k < i + rate / 100; ++k) peak = std::max(peak, std::abs(static_cast<int>(out[k])));
        peaks.push_back(peak);
    }
    return peaks;
}

// Pulls the samples in pieces of up to 256: 0.1 s is 800 samples, taken as 256, 256, 256 and 32.
// Calls on the same mixer continue one stream, so a fade begun before one call can end in a later
// one.
std::vector<std::int16_t> Played(Mixer& mixer, float seconds) {
    std::vector<std::int16_t> out(static_cast<size_t>(seconds * rate));
    for (size_t at = 0; at < out.size(); at += 256) mixer.Mix(out.data() + at, static_cast<int>(std::min<size_t>(256, out.size() - at)));
    return out;
}

TEST(Music, LoopsAndAmbiencesRepeatWithoutASeamAndNeverFallSilent) {
    std::vector<SoundClip> loops;
    for (MusicMood mood : {MusicMood::Calm, MusicMood::Tense, MusicMood::Sailing}) loops.push_back(engine::SynthesizeMusic(mood, rate));
    const Ambience dusk{.surf = 0.45f, .wind = 0.2f, .birds = 0.1f, .crickets = 0.5f};
    const Ambience gale{.surf = 0.9f, .wind = 1.0f};
    const SoundClip duskLoop = engine::SynthesizeAmbience(dusk, rate);
    const SoundClip galeLoop = engine::SynthesizeAmbience(gale, rate);
    for (const SoundClip* clip : std::vector<const SoundClip*>{&loops[0], &loops[1], &loops[2], &duskLoop, &galeLoop}) {
        ASSERT_GT(clip->Seconds(), 4.0f);
        float peak = 0.0f, jump = 0.0f;
        for (size_t i = 0; i < clip->samples.size(); ++i) {
            peak = std::max(peak, std::fabs(clip->samples[i]));
            jump = std::max(jump, std::fabs(clip->samples[(i + 1) % clip->samples.size()] - clip->samples[i]));
        }
        EXPECT_LE(peak, 0.9f + 1e-6f);
        EXPECT_LT(std::fabs(clip->samples.back() - clip->samples.front()), jump + 1e-6f)
            << "the loop's end runs into its start as one sample into the next";
    }
    EXPECT_NE(duskLoop.samples, galeLoop.samples) << "a gale sounds different from a still dusk";

    // The ambience alone keeps every 10 ms block above digital silence, round the loop too.
    Mixer mixer(rate);
    mixer.SetLoop(LoopLayer::Ambience, &duskLoop, 0.0f);
    // One and a half lengths, so that the passage from the loop's end to its start lies inside
    // what is measured.
    const std::vector<int> peaks = BlockPeaks(Played(mixer, duskLoop.Seconds() * 1.5f));
    EXPECT_GE(*std::min_element(peaks.begin() + 1, peaks.end()), 8);
}

TEST(Mixer, ALoopFadesIntoTheNextAndEachBusHasItsVolume) {
    // Clips of one constant value make each output sample show the gain directly, with no waveform
    // to average out.
    SoundClip low{rate, std::vector<float>(rate, 0.3f)}, high{rate, std::vector<float>(rate, 0.6f)};
    SoundClip blip{rate, std::vector<float>(rate / 10, 0.5f)};
    Mixer mixer(rate);
    mixer.SetLoop(LoopLayer::Music, &low, 0.5f);
    std::vector<std::int16_t> out = Played(mixer, 1.0f);
    // Sample 10 is just after the fade's start and sample 4010 just after its end, half a second
    // in.
    EXPECT_LT(std::abs(out[10]), std::abs(out[rate / 2 + 10])) << "the first loop fades in";
    const int steady = out.back();
    mixer.SetLoop(LoopLayer::Music, &low, 0.5f);  // asked again: nothing changes
    // 0.1 s is shorter than the 0.5 s fade, so a fade begun again from silence would still show in
    // the last sample.
    EXPECT_EQ(Played(mixer, 0.1f).back(), steady);
    mixer.SetLoop(LoopLayer::Music, &high, 0.5f);
    out = Played(mixer, 1.0f);
    // Sample 2000 is 0.25 s in, the middle of the fade. If the levels stand as 1 to 2, like the
    // clips, the middle is 1.5 and the tolerance 0.5.
    EXPECT_NEAR(out[rate / 4], (steady + out.back()) / 2, std::abs(out.back()) * 0.25) << "half way, half of each";
    EXPECT_GT(out.back(), steady) << "then the second alone";

    mixer.SetVolumes(0.0f, 1.0f);
    out = Played(mixer, 0.05f);
    EXPECT_EQ(out.back(), 0) << "music off";
    mixer.Start(blip, 1.0f, 1.0f);
    // The blip lasts 0.1 s and only 0.05 s is pulled, so it is still sounding at the sample
    // checked.
    EXPECT_GT(Played(mixer, 0.05f).back(), 0) << "the effects still play";
    mixer.SetVolumes(1.0f, 0.0f);
    mixer.Start(blip, 1.0f, 1.0f, engine::Bus::Effects);
    // The music volume is back at full here, so the loop itself has to go for the output to reach
    // zero.
    mixer.SetLoop(LoopLayer::Music, nullptr, 0.0f);
    EXPECT_EQ(Played(mixer, 0.05f).back(), 0) << "effects off, music faded out";
}

// Records what Audio asks of its output. The log is a separate object because Audio takes
// ownership of the output, while the test goes on reading the log.
struct FakeOutput : engine::AudioOutput {
    struct Log {
        std::vector<std::pair<LoopLayer, const SoundClip*>> loops;
        std::vector<std::pair<float, float>> volumes;
        int cues = 0;
    };
    Log* log;
    explicit FakeOutput(Log* l) : log(l) {}
    void Start(const SoundClip&, float, float) override {}
    void StartMusic(const SoundClip&) override { ++log->cues; }
    void SetLoop(LoopLayer layer, const SoundClip* clip, float) override { log->loops.push_back({layer, clip}); }
    void SetVolumes(float music, float effects) override { log->volumes.push_back({music, effects}); }
};

TEST(Audio, TheMusicAskedForStartsOnceMadeAndMuteSilencesBothVolumes) {
    engine::Audio audio;
    FakeOutput::Log log;
    audio.SetMusicVolume(0.4f);
    audio.SetMusic(MusicMood::Calm);  // before any output: only remembered
    audio.SetOutput(std::make_unique<FakeOutput>(&log));
    ASSERT_FALSE(log.volumes.empty());
    // Volumes set before there was an output reach it when it is attached; the effects volume,
    // never set, is 1.
    EXPECT_EQ(log.volumes.back(), std::make_pair(0.4f, 1.0f));
    // The music is made on a worker; asking again hands it over once it is there.
    for (int i = 0; i < 2000 && log.loops.empty(); ++i) {
        // Waits at most 2000 times 5 ms, about 10 s, and stops at the first loop recorded.
        audio.SetMusic(MusicMood::Calm);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(log.loops.size(), 1u);
    EXPECT_EQ(log.loops[0].first, LoopLayer::Music);
    EXPECT_NE(log.loops[0].second, nullptr);
    audio.SetMusic(MusicMood::Calm);
    EXPECT_EQ(log.loops.size(), 1u) << "the same mood again changes nothing";

    audio.PlayCue(engine::MusicCue::Win);
    EXPECT_EQ(log.cues, 1);
    ASSERT_EQ(log.loops.size(), 2u);
    EXPECT_EQ(log.loops[1].second, nullptr) << "the loop falls silent under the cue";

    audio.SetMuted(true);
    EXPECT_EQ(log.volumes.back(), std::make_pair(0.0f, 0.0f));
    audio.SetEffectsVolume(0.7f);
    // A volume changed while muted is remembered but not sent on; unmuting then sends 0.4 and the
    // new 0.7.
    EXPECT_EQ(log.volumes.back(), std::make_pair(0.0f, 0.0f)) << "still muted";
    audio.SetMuted(false);
    EXPECT_EQ(log.volumes.back(), std::make_pair(0.4f, 0.7f));
}

}  // namespace

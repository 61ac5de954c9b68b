#include "engine/audio/Music.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/audio/ClipBuilder.h"

namespace engine {

namespace {

using Seam = ClipBuilder::Seam;

float Hz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A piece written on a beat grid: notes placed by beat, in semitones from A4.
class Score {
public:
    Score(int rate, float bpm, int beats) : beat_(60.0f / bpm), beats_(beats), clip_(rate, beat_ * beats + 2.0f) {}

    // A struck note: quick attack, ringing out at `decay` per second.
    Score& Pluck(float beat, float beats, int note, float gain, float decay = 6.0f, int shape = 0) {
        const float f = Hz(note);
        clip_.Tone(beat * beat_, beats * beat_, f, f, gain, decay, shape);
        // A soft overtone gives it a wooden knock.
        clip_.Tone(beat * beat_, std::min(beats * beat_, 0.12f), f * 4.0f, f * 4.0f, gain * 0.12f, 30.0f);
        return *this;
    }
    // A held chord tone that swells in and out.
    Score& Pad(float beat, float beats, int note, float gain) {
        auto& s = clip_.Samples();
        const int rate = clip_.Rate();
        const size_t first = static_cast<size_t>(beat * beat_ * static_cast<float>(rate));
        const size_t count = static_cast<size_t>(beats * beat_ * static_cast<float>(rate));
        const float f = Hz(note), detune = f * 1.004f;
        for (size_t i = 0; i < count && first + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float u = static_cast<float>(i) / static_cast<float>(count);
            const float swell = std::sin(3.14159265f * u);
            s[first + i] += gain * swell * 0.5f *
                            (std::sin(ClipBuilder::twoPi * f * t) + std::sin(ClipBuilder::twoPi * detune * t));
        }
        return *this;
    }
    // A short burst of noise: a shaker or a hi-hat.
    Score& Shake(float beat, float gain, float corner = 6000.0f) {
        clip_.Noise(beat * beat_, 0.06f, corner, corner * 0.6f, gain, 45.0f);
        return *this;
    }
    float BeatSeconds() const { return beat_; }
    SoundClip Loop() { return clip_.Loop(beat_ * static_cast<float>(beats_), Seam::Add); }
    SoundClip Once() { return clip_.Done(); }

private:
    float beat_;
    int beats_;
    ClipBuilder clip_;
};

// Chords as semitones from A4 for the root; the triad is root, third, fifth.
struct Chord {
    int root;
    bool minor;
};

void Triad(Score& score, float beat, float beats, Chord chord, float gain) {
    score.Pad(beat, beats, chord.root, gain);
    score.Pad(beat, beats, chord.root + (chord.minor ? 3 : 4), gain);
    score.Pad(beat, beats, chord.root + 7, gain);
}

// On the island: an easy swing in C, marimba over soft chords.
SoundClip Calm(int rate) {
    Score s(rate, 92.0f, 32);
    constexpr std::array<Chord, 4> chords{{{-9, false}, {0, true}, {-4, false}, {-2, false}}};  // C Am F G
    // The melody, one note an eighth (-99 rests), in C major pentatonic round C5.
    constexpr std::array<int, 64> tune{3,  -99, 7,  10, 12, -99, 10, 7,   3,  -99, 0,  3,  7,  -99, -99, -99,
                                       12, -99, 10, 7,  3,  -99, 7,  -99, 0,  3,   0,  -2, 0,  -99, -99, -99,
                                       3,  -99, 7,  10, 12, -99, 15, 12,  10, -99, 12, 10, 7,  -99, 5,   7,
                                       10, -99, 7,  3,  0,  -99, 3,  -99, -2, 0,   3,  -99, 0,  -99, -99, -99};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord c = chords[bar % 4];
        Triad(s, bar * 4.0f, 4.0f, {c.root - 12, c.minor}, 0.035f);
        s.Pluck(bar * 4.0f, 1.5f, c.root - 24, 0.3f, 3.0f);
        s.Pluck(bar * 4.0f + 2.0f, 1.5f, c.root - 24 + 7, 0.22f, 3.0f);
    }
    for (int i = 0; i < 64; ++i)
        if (tune[i] > -99) s.Pluck(i * 0.5f, 0.9f, tune[i], 0.2f, 7.0f);
    return s.Loop();
}

// A rival nearly gone: a driving minor figure with a ticking hat.
SoundClip Tense(int rate) {
    Score s(rate, 132.0f, 32);
    constexpr std::array<Chord, 4> chords{{{0, true}, {0, true}, {-4, false}, {-5, false}}};  // Am Am F E
    constexpr std::array<int, 8> figure{0, 0, 12, 0, 7, 0, 10, 7};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord c = chords[bar % 4];
        Triad(s, bar * 4.0f, 4.0f, {c.root - 12, c.minor}, 0.03f);
        for (int k = 0; k < 8; ++k) {
            s.Pluck(bar * 4.0f + k * 0.5f, 0.45f, c.root - 24 + figure[k] % 12, 0.22f, 12.0f, 1);
            s.Shake(bar * 4.0f + k * 0.5f, k % 2 ? 0.05f : 0.1f);
        }
        s.Pluck(bar * 4.0f + 3.0f, 0.8f, c.root + (c.minor ? 3 : 4) + 12, 0.12f, 8.0f);
    }
    return s.Loop();
}

// Under way: a bright rolling arpeggio in D.
SoundClip Sailing(int rate) {
    Score s(rate, 112.0f, 32);
    constexpr std::array<Chord, 4> chords{{{-7, false}, {-2, false}, {0, false}, {-7, false}}};  // D G A D
    for (int bar = 0; bar < 8; ++bar) {
        const Chord c = chords[bar % 4];
        Triad(s, bar * 4.0f, 4.0f, {c.root - 12, false}, 0.03f);
        s.Pluck(bar * 4.0f, 1.0f, c.root - 24, 0.3f, 4.0f);
        s.Pluck(bar * 4.0f + 1.5f, 0.5f, c.root - 24 + 7, 0.2f, 6.0f);
        s.Pluck(bar * 4.0f + 2.0f, 1.0f, c.root - 24, 0.26f, 4.0f);
        constexpr std::array<int, 8> arpeggio{0, 4, 7, 12, 16, 12, 7, 4};
        for (int k = 0; k < 8; ++k) {
            s.Pluck(bar * 4.0f + k * 0.5f, 0.5f, c.root + arpeggio[k], 0.14f, 9.0f);
            s.Shake(bar * 4.0f + k * 0.5f + 0.25f, 0.04f, 8000.0f);
        }
    }
    return s.Loop();
}

SoundClip Win(int rate) {
    Score s(rate, 120.0f, 8);
    constexpr std::array<int, 6> run{3, 7, 10, 15, 19, 22};  // up a C major arpeggio
    for (int k = 0; k < 6; ++k) s.Pluck(k * 0.33f, 1.0f, run[k], 0.26f, 5.0f);
    Triad(s, 2.0f, 5.0f, {3, false}, 0.07f);
    Triad(s, 2.0f, 5.0f, {15, false}, 0.04f);
    s.Pluck(2.0f, 3.0f, 3 - 24, 0.35f, 1.5f);
    s.Pluck(2.0f, 3.0f, 27, 0.2f, 1.8f);
    return s.Once();
}

SoundClip Loss(int rate) {
    Score s(rate, 80.0f, 6);
    constexpr std::array<int, 4> fall{7, 5, 3, 2};
    for (int k = 0; k < 4; ++k) s.Pluck(k * 0.75f, 1.2f, fall[k], 0.24f, 3.0f, 2);
    Triad(s, 3.0f, 3.5f, {-12, true}, 0.07f);
    s.Pluck(3.0f, 3.0f, -24 - 5, 0.35f, 1.0f);
    return s.Once();
}

}  // namespace

SoundClip SynthesizeMusic(MusicMood mood, int rate) {
    switch (mood) {
        case MusicMood::Silent: return {rate, {}};
        case MusicMood::Calm: return Calm(rate);
        case MusicMood::Tense: return Tense(rate);
        case MusicMood::Sailing: return Sailing(rate);
    }
    return {rate, {}};
}

SoundClip SynthesizeCue(MusicCue cue, int rate) { return cue == MusicCue::Win ? Win(rate) : Loss(rate); }

SoundClip SynthesizeAmbience(const Ambience& a, int rate) {
    constexpr float seconds = 12.0f, tail = 1.0f;
    ClipBuilder clip(rate, seconds + tail);
    std::vector<float>& s = clip.Samples();
    std::uint32_t seed = 777u;
    auto random = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    const float dt = 1.0f / static_cast<float>(rate);
    float surfLow = 0.0f, windLow = 0.0f, windLower = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // Waves come in every few seconds, each a rising and falling wash; their periods divide
        // the loop, so the swell repeats with it.
        const float wave = 0.5f + 0.5f * std::sin(ClipBuilder::twoPi * t / 4.0f) * std::sin(ClipBuilder::twoPi * t / 6.0f + 1.0f);
        const float surfCorner = 350.0f + 900.0f * wave;
        surfLow += (1.0f - std::exp(-ClipBuilder::twoPi * surfCorner * dt)) * (random() - surfLow);
        s[i] += a.surf * (0.12f + 0.4f * wave * wave) * surfLow;
        // Wind: a band of noise whose pitch and strength drift.
        const float gust = 0.5f + 0.5f * std::sin(ClipBuilder::twoPi * t / 3.0f + 2.0f * std::sin(ClipBuilder::twoPi * t / 12.0f));
        const float corner = 500.0f + 700.0f * gust;
        const float n = random();
        windLow += (1.0f - std::exp(-ClipBuilder::twoPi * corner * dt)) * (n - windLow);
        windLower += (1.0f - std::exp(-ClipBuilder::twoPi * corner * 0.35f * dt)) * (n - windLower);
        s[i] += a.wind * (0.1f + 0.35f * gust) * (windLow - windLower) * 2.0f;
    }
    // Birds: a few quick rising chirps in pairs.
    if (a.birds > 0.0f)
        for (int k = 0; k < 7; ++k) {
            const float at = 0.6f + 1.6f * static_cast<float>(k) + 0.4f * random();
            const float pitch = 2600.0f + 900.0f * random();
            for (int c = 0; c < 2 + k % 2; ++c)
                clip.Tone(at + 0.11f * static_cast<float>(c), 0.07f, pitch, pitch * 1.35f, 0.1f * a.birds, 25.0f);
        }
    // Crickets: trains of short high pulses.
    if (a.crickets > 0.0f)
        for (float at = 0.2f; at < seconds; at += 0.9f + 0.2f * random())
            for (int p = 0; p < 4; ++p) clip.Tone(at + 0.045f * static_cast<float>(p), 0.03f, 4600.0f, 4500.0f, 0.05f * a.crickets, 40.0f);
    return clip.Loop(seconds, Seam::Blend);
}

}  // namespace engine

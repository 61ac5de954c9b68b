#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace engine {

namespace {

constexpr float twoPi = 6.28318531f;

// Builds one clip by adding voices onto a buffer of a fixed length.
class Clip {
public:
    Clip(int rate, float seconds) : rate_(rate), samples_(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f) {}

    // A tone gliding from `from` to `to` Hz between `start` and `start + length` seconds, with
    // a quick attack and an exponential fade of `decay` per second. `shape` 0 is a sine, 1 a
    // soft square (odd harmonics), 2 a saw-like buzz.
    Clip& Tone(float start, float length, float from, float to, float gain, float decay, int shape = 0) {
        float phase = 0.0f;
        const int first = Index(start), count = Index(length);
        for (int i = 0; i < count && first + i < Size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate_);
            const float u = static_cast<float>(i) / static_cast<float>(std::max(1, count));
            phase += twoPi * (from + (to - from) * u) / static_cast<float>(rate_);
            float v = std::sin(phase);
            if (shape == 1) v = v + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
            if (shape == 2) v = v + std::sin(2 * phase) / 2 + std::sin(3 * phase) / 3 + std::sin(4 * phase) / 4;
            samples_[first + i] += gain * v * Envelope(t, length, decay);
        }
        return *this;
    }

    // Noise through a one-pole low-pass whose corner moves from `from` to `to` Hz.
    Clip& Noise(float start, float length, float from, float to, float gain, float decay) {
        float low = 0.0f;
        const int first = Index(start), count = Index(length);
        for (int i = 0; i < count && first + i < Size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate_);
            const float u = static_cast<float>(i) / static_cast<float>(std::max(1, count));
            const float corner = from + (to - from) * u;
            const float a = 1.0f - std::exp(-twoPi * corner / static_cast<float>(rate_));
            low += a * (Random() - low);
            samples_[first + i] += gain * low * Envelope(t, length, decay);
        }
        return *this;
    }

    SoundClip Done() {
        // Peaks at 0.9 at most, so voices that overlap in the mixer rarely clip.
        float peak = 0.0f;
        for (float s : samples_) peak = std::max(peak, std::fabs(s));
        if (peak > 0.9f)
            for (float& s : samples_) s *= 0.9f / peak;
        return {rate_, std::move(samples_)};
    }

private:
    int Index(float seconds) const { return static_cast<int>(seconds * static_cast<float>(rate_)); }
    int Size() const { return static_cast<int>(samples_.size()); }

    // 5 ms in, exponential decay, and 10 ms out at the end, so no clip clicks.
    static float Envelope(float t, float length, float decay) {
        const float in = std::min(1.0f, t / 0.005f);
        const float out = std::clamp((length - t) / 0.01f, 0.0f, 1.0f);
        return in * out * std::exp(-decay * t);
    }

    // A fixed noise sequence: the sounds are the same on every run.
    float Random() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

    int rate_;
    std::vector<float> samples_;
    std::uint32_t seed_ = 12345u;
};

constexpr std::string_view names[] = {"pickup", "deliver", "tick", "blast", "crate",
                                     "splash", "sail",    "win",  "lose",  "tap"};

}  // namespace

bool IsSoundName(std::string_view name) { return std::find(std::begin(names), std::end(names), name) != std::end(names); }

std::map<std::string, SoundClip, std::less<>> SynthesizeSounds(int rate) {
    std::map<std::string, SoundClip, std::less<>> bank;
    // A bright blip; the game raises its pitch as the stack grows.
    bank["pickup"] = Clip(rate, 0.12f).Tone(0, 0.12f, 700, 1050, 0.6f, 18).Tone(0, 0.12f, 1400, 2100, 0.15f, 30).Done();
    // A knock and a bell: a piece set into the boat.
    bank["deliver"] = Clip(rate, 0.35f)
                          .Noise(0, 0.05f, 900, 300, 0.5f, 40)
                          .Tone(0, 0.08f, 180, 120, 0.5f, 30)
                          .Tone(0.04f, 0.31f, 880, 880, 0.35f, 9)
                          .Tone(0.04f, 0.31f, 1320, 1320, 0.12f, 12)
                          .Done();
    // The fuse's tick.
    bank["tick"] = Clip(rate, 0.06f).Tone(0, 0.06f, 2200, 1800, 0.5f, 60).Noise(0, 0.02f, 6000, 3000, 0.3f, 80).Done();
    // A low boom with a long rumble.
    bank["blast"] = Clip(rate, 0.9f)
                        .Noise(0, 0.9f, 2500, 200, 1.0f, 4.5f)
                        .Tone(0, 0.6f, 90, 35, 0.8f, 5)
                        .Done();
    // Wood cracking open.
    bank["crate"] = Clip(rate, 0.35f)
                        .Noise(0, 0.08f, 4000, 1500, 0.8f, 25)
                        .Noise(0.07f, 0.1f, 3000, 1000, 0.5f, 25)
                        .Tone(0, 0.2f, 220, 140, 0.5f, 18, 1)
                        .Done();
    // Water: a rising hiss that falls away.
    bank["splash"] = Clip(rate, 0.7f)
                         .Noise(0, 0.15f, 800, 5000, 0.7f, 2)
                         .Noise(0.12f, 0.58f, 4000, 600, 0.6f, 5)
                         .Tone(0, 0.12f, 300, 120, 0.4f, 20)
                         .Done();
    // A ship's horn over a wave.
    bank["sail"] = Clip(rate, 1.1f)
                       .Tone(0, 0.9f, 196, 196, 0.5f, 1.2f, 2)
                       .Tone(0, 0.9f, 294, 294, 0.25f, 1.2f, 2)
                       .Noise(0.2f, 0.9f, 600, 2000, 0.3f, 2.5f)
                       .Done();
    // A rising major arpeggio for a win.
    Clip win(rate, 0.95f);
    const float up[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k) {
        const float length = k == 3 ? 0.5f : 0.2f;
        win.Tone(0.12f * static_cast<float>(k), length, up[k], up[k], 0.45f, k == 3 ? 3.0f : 8.0f, 1);
    }
    bank["win"] = win.Done();
    // A falling, slowing line for a loss.
    Clip lose(rate, 1.3f);
    const float down[] = {392.0f, 369.99f, 349.23f, 293.66f};
    for (int k = 0; k < 4; ++k)
        lose.Tone(0.25f * static_cast<float>(k), k == 3 ? 0.55f : 0.3f, down[k], down[k] * (k == 3 ? 0.94f : 1.0f), 0.45f,
                  k == 3 ? 2.5f : 5.0f, 2);
    bank["lose"] = lose.Done();
    // A soft click for buttons.
    bank["tap"] = Clip(rate, 0.05f).Tone(0, 0.05f, 1200, 900, 0.5f, 70).Done();
    return bank;
}

}  // namespace engine

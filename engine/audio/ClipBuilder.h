#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace engine {

// Builds one clip by adding voices onto a buffer of a fixed length.
class ClipBuilder {
public:
    static constexpr float twoPi = 6.28318531f;

    ClipBuilder(int rate, float seconds) : rate_(rate), samples_(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f) {}

    // A tone gliding from `from` to `to` Hz between `start` and `start + length` seconds, with
    // a quick attack and an exponential fade of `decay` per second. `shape` 0 is a sine, 1 a
    // soft square (odd harmonics), 2 a saw-like buzz.
    ClipBuilder& Tone(float start, float length, float from, float to, float gain, float decay, int shape = 0) {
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
    ClipBuilder& Noise(float start, float length, float from, float to, float gain, float decay) {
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

    // The samples so far, for voices of one's own.
    std::vector<float>& Samples() { return samples_; }
    int Rate() const { return rate_; }

    // A loop of the first `seconds`: what rings on past them is laid over the start, so the
    // loop runs on without a seam. Notes that start at rest are added to it; a sound that never
    // rests (noise) fades in under the tail instead, so the sum stays as loud.
    enum class Seam { Add, Blend };
    SoundClip Loop(float seconds, Seam seam) {
        const size_t length = std::min(samples_.size(), static_cast<size_t>(seconds * static_cast<float>(rate_)));
        const size_t tail = std::min(samples_.size() - length, length);
        for (size_t i = 0; i < tail; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(tail);
            samples_[i] = seam == Seam::Add ? samples_[i] + samples_[length + i]
                                            : samples_[i] * std::sqrt(u) + samples_[length + i] * std::sqrt(1.0f - u);
        }
        samples_.resize(length);
        return Done();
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

}  // namespace engine

/*
 * Resamples playing clips to the device rate and sums them into 16-bit output. Start fills a slot
 * in a fixed set of one-shot voices, and SetLoop moves a layer's incoming loop to the outgoing
 * slot before putting the new one in its place. Mix then advances both kinds block by block,
 * releasing voices that have ended and loops that have faded out. Positions are fractional, so
 * samples are interpolated between neighbours.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The music sits under the game's own sounds.
constexpr float musicLevel = 0.55f;
}  // namespace

void Mixer::Start(const SoundClip& clip, float pitch, float volume, Bus bus) {
    if (clip.samples.empty()) return;
    // A free voice, or else the one nearest its end, which is missed least.
    Voice* chosen = &voices_[0];
    double leastLeft = 1e30;
    for (Voice& v : voices_) {
        if (!v.clip) {
            chosen = &v;
            break;
        }
        // Time left in device samples: 24000 clip samples at step 2 count as 12000.
        const double left = (static_cast<double>(v.clip->samples.size()) - v.position) / v.step;
        if (left < leastLeft) {
            leastLeft = left;
            chosen = &v;
        }
    }
    *chosen = {&clip, 0.0, std::max(0.05, static_cast<double>(pitch)) * clip.rate / rate_, std::clamp(volume, 0.0f, 1.0f),
               bus};
}

void Mixer::SetLoop(LoopLayer which, const SoundClip* clip, float fadeSeconds) {
    Layer& layer = layers_[static_cast<size_t>(which)];
    // An empty clip counts as none, since MixLoop reads a sample without checking the size.
    if (clip && clip->samples.empty()) clip = nullptr;
    if (layer.in.clip == clip) return;
    // Gain change per device sample, for a full fade from 0 to 1; a loop caught at gain 0.5 is
    // silent in half the time.
    const float fade = 1.0f / std::max(1.0f, fadeSeconds * static_cast<float>(rate_));
    // The loop going out already fades: it gives way to the one that was coming in, which
    // fades from where it had got to.
    if (layer.in.clip) {
        layer.out = layer.in;
        layer.out.target = 0.0f;
        layer.out.rate = fade;
    }
    layer.in = {};
    if (!clip) return;
    layer.in = {clip, 0.0, static_cast<double>(clip->rate) / rate_, 0.0f, 1.0f, fade};
}

void Mixer::SetVolumes(float music, float effects) {
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

void Mixer::MixLoop(LoopVoice& v, float volume, int n) {
    if (!v.clip) return;
    const std::vector<float>& s = v.clip->samples;
    const double size = static_cast<double>(s.size());
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(v.position);
        // Past the last sample comes the first, so interpolation runs across the loop's seam.
        const size_t next = k + 1 < s.size() ? k + 1 : 0;
        const float f = static_cast<float>(v.position - static_cast<double>(k));
        v.gain += std::clamp(v.target - v.gain, -v.rate, v.rate);
        mix_[i] += volume * v.gain * (s[k] + (s[next] - s[k]) * f);
        v.position += v.step;
        // Subtracting the size keeps the fraction: in a loop of 1000 samples, 1000.5 becomes 0.5,
        // not 0.
        if (v.position >= size) v.position -= size;
    }
    if (v.target == 0.0f && v.gain <= 0.0f) v.clip = nullptr;
}

void Mixer::Mix(std::int16_t* out, int count) {
    while (count > 0) {
        // Works in blocks no larger than mix_: a count of 2500 is done as 1024, 1024 and 452.
        const int n = std::min(count, static_cast<int>(mix_.size()));
        std::fill(mix_.begin(), mix_.begin() + n, 0.0f);
        for (Voice& v : voices_) {
            if (!v.clip) continue;
            const std::vector<float>& s = v.clip->samples;
            const float volume = v.volume * BusVolume(v.bus) * (v.bus == Bus::Music ? musicLevel : 1.0f);
            for (int i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(v.position);
                // Interpolation needs a following sample, so the voice ends on reaching the last
                // one and its slot is free again.
                if (k + 1 >= s.size()) {
                    v.clip = nullptr;
                    break;
                }
                const float f = static_cast<float>(v.position - static_cast<double>(k));
                mix_[i] += volume * (s[k] + (s[k + 1] - s[k]) * f);
                v.position += v.step;
            }
        }
        for (LoopLayer which : {LoopLayer::Music, LoopLayer::Ambience}) {
            Layer& layer = layers_[static_cast<size_t>(which)];
            const float volume = which == LoopLayer::Music ? music_ * musicLevel : effects_;
            MixLoop(layer.in, volume, n);
            MixLoop(layer.out, volume, n);
        }
        for (int i = 0; i < n; ++i) {
            // A soft limit: loud overlaps bend rather than crack.
            const float x = mix_[i] * 0.8f;
            // tanh stays within -1..1, so the result fits 16 bits: a sum of 1.0 gives tanh(0.8),
            // about 0.664, or roughly 21250.
            out[i] = static_cast<std::int16_t>(std::tanh(x) * 32000.0f);
        }
        out += n;
        count -= n;
    }
}

}  // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace engine {

// Which volume a sound answers to.
enum class Bus { Effects, Music };
// The looping layers: the music, and the ambience of the place (an effect, for its volume).
enum class LoopLayer { Music, Ambience };

// Mixes the playing sounds into 16-bit mono: one-shot voices on either bus, and per layer a
// loop that fades into the next one asked for. Not thread-safe: the audio device locks round
// every call. The clips must stay alive and unchanged while they play.
class Mixer {
public:
    explicit Mixer(int rate) : rate_(rate) {}

    // `pitch` scales the speed (and so the pitch) of the clip; `volume` its loudness, 0..1.
    void Start(const SoundClip& clip, float pitch, float volume, Bus bus = Bus::Effects);
    // Fades the layer's loop out and `clip` in over `fadeSeconds` (none: fades to silence).
    // Asking for the loop already playing changes nothing.
    void SetLoop(LoopLayer layer, const SoundClip* clip, float fadeSeconds);
    // 0..1 each; 0 silences the bus.
    void SetVolumes(float music, float effects);

    void Mix(std::int16_t* out, int count);

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        double position = 0.0;  // in the clip's samples
        double step = 1.0;      // clip samples per device sample
        float volume = 1.0f;
        Bus bus = Bus::Effects;
    };
    struct LoopVoice {
        const SoundClip* clip = nullptr;
        double position = 0.0;
        double step = 1.0;
        float gain = 0.0f;
        float target = 0.0f;
        float rate = 0.0f;  // gain change per device sample
    };
    // The layer's loop coming in, and the one going out.
    struct Layer {
        LoopVoice in, out;
    };
    static constexpr int maxVoices = 12;

    void MixLoop(LoopVoice& voice, float volume, int n);
    float BusVolume(Bus bus) const { return bus == Bus::Music ? music_ : effects_; }

    int rate_;
    std::array<Voice, maxVoices> voices_{};
    std::array<Layer, 2> layers_{};
    float music_ = 1.0f, effects_ = 1.0f;
    std::vector<float> mix_ = std::vector<float>(1024);
};

}  // namespace engine

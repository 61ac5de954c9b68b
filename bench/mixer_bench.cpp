// The audio callback's cost: one device buffer (1,024 samples, about 23 ms at 44.1 kHz) mixed
// at its busiest, every effect voice sounding over two mood loops fading and the ambience. The
// callback should take well under a quarter of the buffer's period.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Music.h"
#include "engine/audio/Synth.h"

namespace {

void BM_MixOneBufferAtItsBusiest(benchmark::State& state) {
    constexpr int rate = 44100, buffer = 1024;
    const auto sounds = engine::SynthesizeSounds(rate);
    const engine::SoundClip calm = engine::SynthesizeMusic(engine::MusicMood::Calm, rate);
    const engine::SoundClip tense = engine::SynthesizeMusic(engine::MusicMood::Tense, rate);
    const engine::SoundClip sea = engine::SynthesizeAmbience({.surf = 0.8f, .wind = 0.6f, .birds = 1.0f}, rate);
    const engine::SoundClip& blast = sounds.at("blast");
    engine::Mixer mixer(rate);
    mixer.SetLoop(engine::LoopLayer::Ambience, &sea, 0.0f);
    mixer.SetLoop(engine::LoopLayer::Music, &calm, 0.0f);
    mixer.SetLoop(engine::LoopLayer::Music, &tense, 60.0f);  // both loops sound through a long fade
    std::vector<std::int16_t> out(buffer);
    for (auto _ : state) {
        for (int v = 0; v < 12; ++v) mixer.Start(blast, 1.0f + 0.01f * static_cast<float>(v), 0.5f);
        mixer.Mix(out.data(), buffer);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneBufferAtItsBusiest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

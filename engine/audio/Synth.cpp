#include "engine/audio/Synth.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/ClipBuilder.h"

namespace engine {

namespace {

constexpr std::string_view names[] = {"pickup", "deliver", "tick", "blast", "crate",
                                     "splash", "sail",    "win",  "lose",  "tap"};

}  // namespace

bool IsSoundName(std::string_view name) { return std::find(std::begin(names), std::end(names), name) != std::end(names); }

std::map<std::string, SoundClip, std::less<>> SynthesizeSounds(int rate) {
    std::map<std::string, SoundClip, std::less<>> bank;
    // A bright blip; the game raises its pitch as the stack grows.
    bank["pickup"] = ClipBuilder(rate, 0.12f).Tone(0, 0.12f, 700, 1050, 0.6f, 18).Tone(0, 0.12f, 1400, 2100, 0.15f, 30).Done();
    // A knock and a bell: a piece set into the boat.
    bank["deliver"] = ClipBuilder(rate, 0.35f)
                          .Noise(0, 0.05f, 900, 300, 0.5f, 40)
                          .Tone(0, 0.08f, 180, 120, 0.5f, 30)
                          .Tone(0.04f, 0.31f, 880, 880, 0.35f, 9)
                          .Tone(0.04f, 0.31f, 1320, 1320, 0.12f, 12)
                          .Done();
    // The fuse's tick.
    bank["tick"] = ClipBuilder(rate, 0.06f).Tone(0, 0.06f, 2200, 1800, 0.5f, 60).Noise(0, 0.02f, 6000, 3000, 0.3f, 80).Done();
    // A low boom with a long rumble.
    bank["blast"] = ClipBuilder(rate, 0.9f)
                        .Noise(0, 0.9f, 2500, 200, 1.0f, 4.5f)
                        .Tone(0, 0.6f, 90, 35, 0.8f, 5)
                        .Done();
    // Wood cracking open.
    bank["crate"] = ClipBuilder(rate, 0.35f)
                        .Noise(0, 0.08f, 4000, 1500, 0.8f, 25)
                        .Noise(0.07f, 0.1f, 3000, 1000, 0.5f, 25)
                        .Tone(0, 0.2f, 220, 140, 0.5f, 18, 1)
                        .Done();
    // Water: a rising hiss that falls away.
    bank["splash"] = ClipBuilder(rate, 0.7f)
                         .Noise(0, 0.15f, 800, 5000, 0.7f, 2)
                         .Noise(0.12f, 0.58f, 4000, 600, 0.6f, 5)
                         .Tone(0, 0.12f, 300, 120, 0.4f, 20)
                         .Done();
    // A ship's horn over a wave.
    bank["sail"] = ClipBuilder(rate, 1.1f)
                       .Tone(0, 0.9f, 196, 196, 0.5f, 1.2f, 2)
                       .Tone(0, 0.9f, 294, 294, 0.25f, 1.2f, 2)
                       .Noise(0.2f, 0.9f, 600, 2000, 0.3f, 2.5f)
                       .Done();
    // A rising major arpeggio for a win.
    ClipBuilder win(rate, 0.95f);
    const float up[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k) {
        const float length = k == 3 ? 0.5f : 0.2f;
        win.Tone(0.12f * static_cast<float>(k), length, up[k], up[k], 0.45f, k == 3 ? 3.0f : 8.0f, 1);
    }
    bank["win"] = win.Done();
    // A falling, slowing line for a loss.
    ClipBuilder lose(rate, 1.3f);
    const float down[] = {392.0f, 369.99f, 349.23f, 293.66f};
    for (int k = 0; k < 4; ++k)
        lose.Tone(0.25f * static_cast<float>(k), k == 3 ? 0.55f : 0.3f, down[k], down[k] * (k == 3 ? 0.94f : 1.0f), 0.45f,
                  k == 3 ? 2.5f : 5.0f, 2);
    bank["lose"] = lose.Done();
    // A soft click for buttons.
    bank["tap"] = ClipBuilder(rate, 0.05f).Tone(0, 0.05f, 1200, 900, 0.5f, 70).Done();
    return bank;
}

}  // namespace engine

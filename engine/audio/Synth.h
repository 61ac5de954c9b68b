#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace engine {

// The game's sounds, made from tones and noise when the program starts (it ships no sound
// files), by name: "pickup", "deliver", "tick", "blast", "crate", "splash", "sail", "win",
// "lose" and "tap".
std::map<std::string, SoundClip, std::less<>> SynthesizeSounds(int rate = 44100);

// The names SynthesizeSounds makes.
bool IsSoundName(std::string_view name);

}  // namespace engine

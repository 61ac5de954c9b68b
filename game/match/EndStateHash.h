#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

// A fingerprint of where a match stands: every character's position and stage, every brick's
// position and colour, and every boat's place and shown pieces. Two runs that hash alike ended
// alike, to the bit; a replay proves itself with it.
uint64_t EndStateHash(const engine::Scene& scene);
// The hash as 16 hex digits, as the result line prints it.
std::string EndStateHashText(const engine::Scene& scene);

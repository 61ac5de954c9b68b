#pragma once
#include "app/Options.h"
#include "app/Tape.h"

class LevelSet;
namespace engine {
struct Services;
}  // namespace engine

namespace app {

// Plays the level without a window at a fixed frame delta until the match ends or the time
// limit passes (a replay: until its recording ends), then prints one JSON line with the result
// on stdout.
int RunHeadless(const Options& options, const LevelSet& levels, engine::Services& services, const Tape& tape);

}  // namespace app

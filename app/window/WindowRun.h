#pragma once
#include "app/Options.h"
#include "app/Tape.h"

class LevelSet;
namespace engine {
struct Services;
}  // namespace engine

namespace app {

// Plays the level in a window until it is closed. With `frames` set it stops after that many
// frames at a fixed 1/60 s each, writes the screenshot if one was asked for, and prints one
// JSON line with the start-up time, the frame times and the end state's hash. A replay plays
// its recording (and stops at its end) in place of the player's input. Without a display it
// throws a UsageError that points at --headless.
int RunWindow(const Options& options, const LevelSet& levels, engine::Services& services, const Tape& tape);

}  // namespace app

#pragma once
#include "app/Options.h"
#include "app/Tape.h"

class LevelSet;
namespace engine {
struct Services;
}  // namespace engine

namespace app {

// The window, its drawing, sound and UI live in a module of their own that only a window run
// opens, so a headless run loads none of the window's libraries. This opens it (beside the
// program in a build, in the installed module folder otherwise) and plays RunWindow from it;
// a module that is missing or does not load throws, naming it.
int RunWindowModule(const Options& options, const LevelSet& levels, engine::Services& services, const Tape& tape);

}  // namespace app

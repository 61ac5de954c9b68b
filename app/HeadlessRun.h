#pragma once
#include "app/Options.h"

namespace engine {
class SceneData;
struct Services;
}  // namespace engine

namespace app {

// Plays the level without a window at a fixed frame delta until the match ends or the time
// limit passes, then prints one JSON line with the result on stdout.
int RunHeadless(const Options& options, const engine::SceneData& level, engine::Services& services);

}  // namespace app

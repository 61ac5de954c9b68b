#pragma once
#include <SDL_keycode.h>

#include "engine/input/KeyCode.h"

namespace app {

// The engine's key for an SDL key; None for keys the engine does not know.
engine::KeyCode KeyCodeFromSdl(SDL_Keycode key);

}  // namespace app

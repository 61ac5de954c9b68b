/*
 * Translates SDL key codes in three steps: a plain cast where both sides share the code, an offset
 * for the function keys, and a table for arrows and modifiers.
 */
#include "app/window/SdlKeys.h"

namespace app {

engine::KeyCode KeyCodeFromSdl(SDL_Keycode key) {
    using engine::KeyCode;
    // Letters, digits and the few control keys share their codes with the engine's.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE ||
        key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_TAB)
        return static_cast<KeyCode>(key);
    // Needs F1 to F12 to be consecutive on both sides: SDLK_F3 lies 2 above SDLK_F1, so it becomes
    // KeyCode::F1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        default: return KeyCode::None;
    }
}

}  // namespace app

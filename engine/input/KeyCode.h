#pragma once
#include <span>

#include "engine/core/Reflection.h"

namespace engine {

// The keyboard keys the engine knows. Scene data names them ("R", "Alpha1", "Space").
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl,
};

// Every key code is below this, so a key's state fits a fixed table.
inline constexpr int KeyCodeLimit = 320;

std::span<const EnumEntry> EnumEntriesOf(KeyCode);
// The key named `name` in scene data, or None when there is no such name.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine

#pragma once
#include <array>
#include <span>

#include "engine/core/Reflection.h"

// The colour of a character, brick, boat group or bomb.
enum class GameColors { Red = 0, Orange = 1, Blue = 2, Gray = 3, White = 4 };

inline std::span<const engine::EnumEntry> EnumEntriesOf(GameColors) {
    static constexpr std::array<engine::EnumEntry, 5> entries{{
        {"Red", 0}, {"Orange", 1}, {"Blue", 2}, {"Gray", 3}, {"White", 4}}};
    return entries;
}

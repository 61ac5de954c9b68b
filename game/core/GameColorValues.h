#pragma once
#include <array>

#include <glm/glm.hpp>

#include "game/core/GameColors.h"

// The RGBA value of each GameColors entry, indexed by the enumeration.
struct GameColorValues {
    static constexpr std::array<glm::vec4, 5> Colors{{
        {1.0f, 0.35f, 0.66f, 1.0f},  // Red
        {1.0f, 0.68f, 0.28f, 1.0f},  // Orange
        {0.35f, 0.66f, 1.0f, 1.0f},  // Blue
        {0.5f, 0.5f, 0.5f, 1.0f},    // Gray
        {1.0f, 1.0f, 1.0f, 1.0f},    // White
    }};

    static constexpr const glm::vec4& Of(GameColors color) { return Colors[static_cast<int>(color)]; }
    // The shade the screens draw a colour in: the light blue is lost against the sea, so the
    // interface shows it deeper. The world keeps the colours above.
    static constexpr glm::vec4 UiShade(GameColors color) {
        return color == GameColors::Blue ? glm::vec4(0.14f, 0.4f, 0.92f, 1.0f) : Of(color);
    }

    // The colour's name as a player sees it on screen: `Red`'s value shows a pink.
    static constexpr const char* NameOf(GameColors color) {
        constexpr std::array<const char*, 5> names{"Pink", "Orange", "Blue", "Gray", "White"};
        return names[static_cast<int>(color)];
    }
};

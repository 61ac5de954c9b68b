#pragma once
#include <string_view>

// Tags that scene objects carry and the game compares.
namespace Tags {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Brick = "Brick";
inline constexpr std::string_view Boat = "Boat";
inline constexpr std::string_view Ground = "Ground";
inline constexpr std::string_view Sea = "Sea";
}  // namespace Tags

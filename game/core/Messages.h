#pragma once
#include <string>
#include <string_view>

// Player-facing text in the player's language. `english` is the text as the game writes it and
// the key of its translations (assets/messages/); text the catalogue lacks stays English.
std::string Message(std::string_view english);

#include "game/core/Messages.h"

std::string Message(std::string_view english) { return std::string(english); }

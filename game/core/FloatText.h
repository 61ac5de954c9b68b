#pragma once
#include <charconv>
#include <string>

// A number as the log shows it: the shortest text that reads back as the same float.
inline std::string FloatText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

#pragma once
#include <charconv>
#include <string>
#include <string_view>

// A number as the log shows it: the shortest text that reads back as the same float.
inline std::string FloatText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// `prefix` followed by the number as FloatText writes it, in a buffer of the caller's, for a
// log line written without touching the heap.
template <size_t N>
std::string_view FloatLine(char (&buffer)[N], std::string_view prefix, float value) {
    static_assert(N >= 48, "room for a prefix and a float");
    const size_t n = prefix.copy(buffer, N - 32);
    const auto end = std::to_chars(buffer + n, buffer + N, value).ptr;
    return std::string_view(buffer, static_cast<size_t>(end - buffer));
}

#pragma once
#include <cctype>
#include <string>
#include <string_view>

// A parameterised case's name for GoogleTest, which allows letters, digits and '_' only: the
// case's description with its words run together, each capitalised. It stays the same from
// build to build, unlike the bytes GoogleTest shows of a parameter it cannot print.
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        if (c == '\'') continue;  // "state's" stays one word
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

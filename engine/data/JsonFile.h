#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The text of a regular file; nullopt when there is none to read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// Parses a data file's text. Syntax errors (with line and column), duplicate keys and
// nesting too deep to be a scene throw DataError naming `shown`.
nlohmann::ordered_json ParseJson(std::string_view text, const std::string& shown);

}  // namespace engine

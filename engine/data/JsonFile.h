#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far above any real level or template (the shipped ones are some 100 KB); a file this big is
// not one, and parsing it would only use up memory.
constexpr std::uintmax_t kMaxDataFileBytes = 16u << 20;

// The text of a regular file; nullopt when there is none to read. A file larger than
// kMaxDataFileBytes throws DataError naming `shown`.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, const std::string& shown);

// Parses a data file's text in time linear in its length. Syntax errors (with line and
// column), duplicate keys and nesting too deep to be a scene throw DataError naming `shown`.
nlohmann::ordered_json ParseJson(std::string_view text, const std::string& shown);

}  // namespace engine

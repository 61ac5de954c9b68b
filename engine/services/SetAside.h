#pragma once
#include <filesystem>
#include <system_error>

namespace engine {

// Renames a damaged file to "<file>.damaged-<UTC time>", never over another file (two damaged
// files in one second both survive), and returns the new path; empty, with `error` set, when it
// cannot be renamed.
std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace engine

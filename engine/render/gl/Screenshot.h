#pragma once
#include <filesystem>

#include <glm/glm.hpp>

namespace engine {

// Writes what has been drawn into the current framebuffer (before the swap) as a PNG.
// Throws std::runtime_error when the file cannot be written.
void WriteScreenshot(const std::filesystem::path& file, glm::ivec2 size);

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What the command line asked for.
struct Options {
    bool headless = false;
    uint32_t seed = 1;
    std::filesystem::path level;
    std::optional<std::filesystem::path> dataDir;
    double maxSeconds = 600.0;
    bool events = false;
};

}  // namespace app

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
    // Headless runs: the scripted stick and keys (see engine/input/InputScript.h).
    std::optional<std::filesystem::path> input;
    // Window runs: stop after this many frames (timed at 1/60 s each) and write a picture of
    // the last one.
    std::optional<uint64_t> frames;
    std::optional<std::filesystem::path> screenshot;
    bool autopilot = false;  // the game plays itself, by the stick alone
    bool idleOpponents = false;  // headless runs: the opponents never take part
    bool log = false;  // the debug log goes to stderr too, not only warnings and errors
};

}  // namespace app

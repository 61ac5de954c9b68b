#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What the command line asked for.
struct Options {
    // A day of game time: far more than any match, and small enough to count in frames.
    static constexpr double MaxSeconds = 86400.0;
    static constexpr double MaxFrames = 1e9;
    // Below 10 the physics steps of one frame would hit their cap; above 1000 a frame is
    // shorter than anything a screen shows.
    static constexpr int MinFps = 10;
    static constexpr int MaxFps = 1000;

    bool headless = false;
    uint32_t seed = 1;
    std::filesystem::path level;
    std::optional<std::filesystem::path> dataDir;
    double maxSeconds = 600.0;
    bool events = false;
    // Headless runs: the scripted stick and keys (see engine/input/InputScript.h).
    std::optional<std::filesystem::path> input;
    // Window runs: stop after this many frames (timed at 1/fps s each) and write a picture of
    // the last one.
    std::optional<uint64_t> frames;
    std::optional<std::filesystem::path> screenshot;
    bool autopilot = false;  // the game plays itself, by the stick alone
    bool idleOpponents = false;  // headless runs: the opponents never take part
    // Frames per game second of headless and --frames runs: each frame steps the game 1/fps s.
    int fps = 60;
};

}  // namespace app

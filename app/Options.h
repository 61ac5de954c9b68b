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
    std::filesystem::path level;  // empty: the level set, chosen by the stored level number
    // Plays this level number as if it were stored (it is stored, so the game goes on from it).
    std::optional<int> levelNumber;
    std::optional<std::filesystem::path> dataDir;
    double maxSeconds = 600.0;
    bool events = false;
    // Headless runs: the scripted stick and keys (see engine/input/InputScript.h).
    std::optional<std::filesystem::path> input;
    // Window runs: stop after this many frames (timed at 1/60 s each) and write a picture of
    // the last one.
    std::optional<uint64_t> frames;
    std::optional<std::filesystem::path> screenshot;
    bool gles = false;  // window runs: ask for OpenGL ES 3.0 rather than desktop OpenGL 3.3
    std::string windowSize = "720x1280";  // window runs: WIDTHxHEIGHT in pixels, checked
    bool autopilot = false;  // the game plays itself, by the stick alone
    bool idleOpponents = false;  // headless runs: the opponents never take part
    bool log = false;  // the debug log goes to stderr too, not only warnings and errors
    // The recording to write, the one to play back, and whether a window run keeps no
    // recording of its own (last.rec in the data folder).
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    bool noRecord = false;
    bool levelGiven = false;  // --level was on the command line
};

}  // namespace app

#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What the command line asked for.
struct Options {
    // Days of game time: far more than any match, and small enough to count in frames.
    static constexpr double MaxSeconds = 1e6;
    static constexpr double MaxFrames = 1e9;
    // Below 10 the physics steps of one frame would hit their cap; above 1000 a frame is
    // shorter than anything a screen shows.
    static constexpr int MinFps = 10;
    static constexpr int MaxFps = 1000;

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
    // Window runs: stop after this many frames (timed at 1/fps s each) and write a picture of
    // the last one.
    std::optional<uint64_t> frames;
    std::optional<std::filesystem::path> screenshot;
    bool gles = false;  // window runs: ask for OpenGL ES 3.0 rather than desktop OpenGL 3.3
    bool fullscreen = false;  // window runs: start in fullscreen (F11 and Alt+Enter toggle it)
    std::string windowSize = "720x1280";  // window runs: WIDTHxHEIGHT in pixels, checked
    bool windowGiven = false;  // --window was on the command line: the size is taken as it is
    // Window runs, over the settings (empty: theirs): the 3D picture's share of the window's
    // width and height, "auto" or 0.25 to 1; the shadows, "off", "hard" or "soft". Checked.
    std::string renderScale;
    std::string shadows;
    bool autopilot = false;  // the game plays itself, by the stick alone
    bool novice = false;     // with autopilot: as a first-time player rather than the expert
    bool idleOpponents = false;  // headless runs: the opponents never take part
    bool log = false;
    // Reads and checks every level of the set (or the --level file) and exits: a start reads
    // only the level it plays.
    bool checkLevels = false;  // the debug log goes to stderr too, not only warnings and errors
    // Frames per game second of headless and --frames runs: each frame steps the game 1/fps s.
    int fps = 60;
    // The recording to write, the one to play back, and whether a window run keeps no
    // recording of its own (last.rec in the data folder).
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    bool noRecord = false;
    bool tutorial = false;  // show the first level's tutorial again
    bool levelGiven = false;  // --level was on the command line
    // Builds the navigation meshes of the levels (--level, or the shipped set's folder) into
    // this folder and exits: the build makes the shipped meshes so.
    std::optional<std::filesystem::path> bakeNavMesh;
};

}  // namespace app

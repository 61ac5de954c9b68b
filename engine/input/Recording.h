#pragma once
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

class Input;

// A recording that cannot be read or written at all (missing file, broken header); the message
// names the file. Damage among the frames is not an error: reading stops before it.
struct RecordingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What sets a match up again, written before the frames.
struct RecordingHeader {
    std::string program;       // version of the program that made it
    std::string architecture;  // the machine it ran on: seeds and hashes hold per architecture
    std::string level;         // the level file, as the program names it
    std::string levelContent;  // hash of the level's bytes and its templates', in hex
    uint32_t seed = 1;
    int levelNumber = 1;
    float fixedDelta = 1.0f / 60.0f;  // the physics step
    bool idleOpponents = false;
    // Where the recording starts: at the run's first load (all zero), or at a reload in the
    // middle of a run, with the scene's clock, random source and creation count as they were
    // when the level was built again, and the keys held then.
    uint64_t startFrame = 0;
    double startTime = 0.0;
    uint64_t randomDraws = 0;
    uint64_t creationIndex = 0;
    std::vector<KeyCode> heldKeys;
};

// A press on a button: where (UI points), what it hit (the button object's path, empty when
// it was gone) and when it reached the scene, during the frame's updates or after the frame.
struct RecordedTap {
    enum class When { DuringFrame, AfterFrame };
    When when = When::DuringFrame;
    glm::vec2 at{0.0f};
    std::string target;

    bool operator==(const RecordedTap&) const = default;
};

// One frame: its delta and the input as the scene saw it. A key in `pressed` went down in the
// frame; one in `released` is up at its end (a key can be in both).
struct RecordedFrame {
    float delta = 1.0f / 60.0f;
    glm::vec2 stick{0.0f};
    std::vector<KeyCode> pressed;
    std::vector<KeyCode> released;
    std::vector<RecordedTap> taps;

    bool operator==(const RecordedFrame&) const = default;

    // Sets `input` as this frame had it; call after Input::BeginFrame.
    void Apply(Input& input) const;
};

// Turns the run's input, frame after frame, into recorded frames: it remembers which keys were
// held, so it can tell releases.
class InputCapture {
public:
    RecordedFrame Capture(const Input& input, float delta);

private:
    std::bitset<KeyCodeLimit> held_;
};

// The recording file, text (lines may end in CRLF, as an editor on another system may save it):
//   bricktide-recording 2
//   program <version>
//   architecture <name>  amd64, arm64, ... (floating point differs between them)
//   level <path>
//   content <hash of the level and its templates>
//   seed <n>
//   level-number <n>
//   fixed-step <seconds>
//   opponents active|idle
//   start-frame <n>       the scene's frame count and clock when the recording starts,
//   start-time <seconds>  its random source's draws and components made (0 for a whole run)
//   random-draws <n>
//   creation-index <n>
//   held-keys <Key>...    keys held down when it starts
//   frames
// then one line a frame, space-separated items and a check last:
//   d<seconds>          the frame delta from this frame on (the first frame has one)
//   s<h>,<v>            the stick from this frame on (at rest before the first)
//   +<Key>  -<Key>      the key went down / is released in this frame (key names as in levels)
//   tu<x>,<y>,<path>    a tap during the frame's updates at (x, y) points on the button object
//   ta<x>,<y>,<path>    the same after the frame; in paths '%' and ' ' are written %25 and %20
//   ~<hhhh>             check of the line and its frame number, so damage and lost lines show
// Numbers are written in the fewest digits that read back to the same float. Lines are
// flushed as they are written, so a killed run leaves every frame but the one being written.
class RecordingWriter {
public:
    // Creates or empties the file and writes the header; RecordingError when it cannot.
    RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header);

    // Appends a frame; false once the file could not be written.
    bool Write(const RecordedFrame& frame);
    uint64_t Frames() const { return frames_; }
    const std::filesystem::path& File() const { return file_; }

private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::filesystem::path file_;
    std::unique_ptr<std::FILE, Close> out_;
    bool failed_ = false;
    uint64_t frames_ = 0;
    float delta_ = 0.0f;
    glm::vec2 stick_{0.0f};
    std::string line_;
};

// The architecture this program was built for, as recordings name it.
std::string_view ThisArchitecture();

// A recording read back: its header and every whole, undamaged frame up to the first that is
// not.
struct Recording {
    static constexpr int FormatVersion = 2;
    // Four times an input script's limit: some 12 hours of a thumb on the stick at 60 frames a
    // second (about 25 bytes a frame), and only the text is held while it is read.
    static constexpr std::uintmax_t MaxBytes = 64u << 20;
    // What a run can reach before a recording of its middle starts, so that a header cannot
    // stall the start (the random source skips its draws one at a time, some 4 s a billion):
    // days of game time, at most a billion frames, a thousand draws a game second (a match
    // draws about one) and a million objects made a frame.
    static constexpr double MaxStartTime = 1e6;
    static constexpr uint64_t MaxStartFrame = 1'000'000'000;
    static constexpr uint64_t MaxDrawsPerSecond = 1000;
    static constexpr uint64_t MaxCreationsPerFrame = 1'000'000;

    // RecordingError for a missing file, a folder, a FIFO or device, or a file over MaxBytes.

    static Recording Load(const std::filesystem::path& file);
    static Recording Parse(std::string_view text, std::string_view sourceName);

    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    // Empty when every frame was read; otherwise where and why reading stopped
    // ("line 1204 is cut short").
    std::string stopped;
};

}  // namespace engine

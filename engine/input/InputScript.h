#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/StickRest.h"

namespace engine {

class Input;

// A malformed input script; the message names the source and the line.
struct InputScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Scripted input for tests and headless runs: the stick and key presses by frame, from a
// small text file. One command a line, '#' starts a comment, the first frame is 1:
//   <frame> stick <h> <v>   the finger is down, the stick deflected so from that frame on
//                           (each -1..1); "stick 0 0" is the finger held at the centre
//   <frame> release         the finger lifted: the stick at rest
//   <frame> key <Name>      the key goes down in that frame and is released in the next
//   <frame> delta <ms>      the frame delta from that frame on, in milliseconds (0.1..1000)
// Commands apply in frame order; those of one frame in the order written. The stick follows the
// rule of rest (StickRest.h): a finger back at the centre keeps its last direction, just past
// the dead zone, so only "release" lets go of a pushed stick.
class InputScript {
public:
    // Some hours of play at one command a frame; a larger file is not a script.
    static constexpr size_t MaxBytes = 16u << 20;

    // Reads a regular file of at most MaxBytes; anything else is an InputScriptError.
    static InputScript Load(const std::filesystem::path& file);
    static InputScript Parse(std::string_view text, std::string_view sourceName);

    // Feeds `input` with everything due up to `frame`; call it once a frame, after
    // Input::BeginFrame and before the scene's frame.
    // `deadZone` is the scene's stick control's.
    void Apply(uint64_t frame, Input& input, float deadZone = DefaultStickDeadZone);

    // The frame delta in seconds the script asks for, as of the last applied frame; nullopt
    // before any delta command, when the run's own applies.
    std::optional<float> Delta() const { return delta_; }

    // The frame of the last command (0 for an empty script).
    uint64_t LastFrame() const { return commands_.empty() ? 0 : commands_.back().frame; }

private:
    struct Command {
        enum class Kind { Stick, Release, Key, Delta };
        uint64_t frame;
        Kind kind;
        glm::vec2 stick{0.0f};
        KeyCode key = KeyCode::None;
        float delta = 0.0f;  // seconds
    };

    std::vector<Command> commands_;
    size_t next_ = 0;
    std::vector<KeyCode> pressed_;  // went down in the last applied frame
    std::optional<float> delta_;
    StickRest rest_;
};

}  // namespace engine

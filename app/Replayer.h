#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>

#include "app/LevelIdentity.h"
#include "engine/input/Recording.h"

namespace engine {
class Input;
class Scene;
}  // namespace engine

namespace app {

// Plays a recording back: each frame gets the recorded delta, input and taps, at the moments
// the recorded run had them. A loop calls BeforeFrame instead of reading its own input
// sources, and AfterFrame where the recorded run made its taps between frames.
class Replayer {
public:
    // Reads the recording; a UsageError when it cannot be read or its header is broken or out
    // of range.
    explicit Replayer(const std::filesystem::path& file);

    const engine::RecordingHeader& Header() const { return recording_.header; }
    // The level file (or the level set's folder) the recording was made on; nothing when it
    // lies outside the game's data.
    std::optional<std::filesystem::path> RecordedLevel() const;
    // Refuses, with a UsageError naming what differs, a recording made by another version of
    // the program or on other level content than `here`.
    void Check(const LevelIdentity& here) const;

    // Before the scene's first load: the scene's clock, random source and creation count, and
    // the keys held, as they were where the recording starts.
    void Restore(engine::Scene& scene, engine::Input& input) const;
    bool Done() const { return next_ >= recording_.frames.size(); }
    size_t Frames() const { return recording_.frames.size(); }
    // Sets the next frame's input and queues the taps of its updates; returns its delta.
    float BeforeFrame(engine::Scene& scene, engine::Input& input);
    // The taps the recorded run made after the frame just played.
    void AfterFrame(engine::Scene& scene);
    // Says on stderr where a damaged or cut recording stopped; nothing for a whole one.
    void ReportEnd() const;

private:
    std::filesystem::path file_;
    engine::Recording recording_;
    size_t next_ = 0;
};

}  // namespace app

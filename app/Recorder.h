#pragma once
#include <filesystem>

#include "app/Options.h"
#include "app/TapQueue.h"
#include "engine/input/Recording.h"

namespace engine {
class Input;
class Scene;
class SceneData;
}  // namespace engine

namespace app {

// This program's version, as recordings carry it.
inline constexpr const char* ProgramVersion = BRICKTIDE_VERSION;

// What a recording of this run says before its frames.
engine::RecordingHeader HeaderFor(const Options& options, const engine::SceneData& level, int levelNumber);

// Writes the run's recording as it plays, one frame after another. A loop calls BeforeFrame
// once the frame's input is set, TapAfterFrame for each tap it makes between frames, and
// EndFrame once the frame and what follows it are done. A file that cannot be written any
// more is reported once; the run plays on.
class Recorder {
public:
    // Writes `file`; with `keepOldUntilFirstFrame` an earlier recording there is replaced only
    // once this run has a frame (the new one grows beside it until then), so a run that never
    // starts loses nothing.
    Recorder(const std::filesystem::path& file, const engine::RecordingHeader& header, bool keepOldUntilFirstFrame = false);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void BeforeFrame(engine::Scene& scene, const engine::Input& input, float delta);
    void TapAfterFrame(const Tap& tap);
    void EndFrame();

private:
    std::filesystem::path file_;
    engine::RecordingWriter writer_;
    engine::InputCapture capture_;
    engine::RecordedFrame frame_;
    bool warned_ = false;
};

}  // namespace app

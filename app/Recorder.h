#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/TapQueue.h"
#include "engine/core/Scene.h"
#include "engine/input/Recording.h"

class LevelSet;
namespace engine {
class Input;
struct Services;
}  // namespace engine

namespace app {

// This program's version, as recordings carry it.
inline constexpr const char* ProgramVersion = BRICKTIDE_VERSION;

// What a recording of this run says before its frames, for a recording from its first load
// (of the level that `levelNumber` plays; with `setFolder`, of the whole set in it).
engine::RecordingHeader HeaderFor(const Options& options, const LevelSet& levels, int levelNumber,
                                  const std::filesystem::path* setFolder = nullptr);

// Writes the run's recording as it plays, one frame after another. A loop calls BeforeFrame
// once the frame's input is set, TapAfterFrame for each tap it makes between frames, and
// EndFrame once the frame and what follows it are done; the scene's builder calls MatchStarts
// before each load builds the level. A file that cannot be written any more is reported once;
// the run plays on.
class Recorder {
public:
    enum class Span {
        WholeRun,   // every match of the run in one file
        LastMatch,  // each load starts the file again; an earlier recording there is replaced
                    // only once the new one has a frame, so a run that never starts loses nothing
    };

    // A LastMatch recording names the level each load builds (the level number may have moved
    // on to another file of the set); a WholeRun one keeps the header it started with, which
    // names the whole set when the run plays it.
    Recorder(const std::filesystem::path& file, const engine::RecordingHeader& header, Span span = Span::WholeRun);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void MatchStarts(const engine::Scene& scene, const engine::Input& input, const LevelSet& levels, int levelNumber);
    void BeforeFrame(engine::Scene& scene, const engine::Input& input, float delta);
    void TapAfterFrame(const Tap& tap);
    void EndFrame();

private:
    void Open(const engine::RecordingHeader& header);
    void Discard();

    std::filesystem::path file_;
    Span span_;
    engine::RecordingHeader header_;
    std::unique_ptr<engine::RecordingWriter> writer_;
    std::optional<engine::RecordingHeader> next_;  // a reload's match, begun with the next frame
    engine::InputCapture capture_;
    engine::RecordedFrame frame_;
    bool warned_ = false;
};

// The level's builder for Scene::Load; with a recorder, it tells it of every load (the first
// and each reload) before the level is built.
engine::Scene::Builder RecordedBuilder(const LevelSet& levels, Recorder* recorder, const engine::Input& input,
                                       const engine::Services& services);

}  // namespace app

#include "app/Recorder.h"

#include <cstdio>

#include "app/LevelIdentity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/ui/UIButton.h"

namespace app {

namespace {
engine::RecordedTap Recorded(const Tap& tap, engine::RecordedTap::When when) {
    return {when, tap.at, tap.button ? tap.button->Owner().Path() : std::string()};
}
}  // namespace

engine::RecordingHeader HeaderFor(const Options& options, const engine::SceneData& level, int levelNumber) {
    engine::RecordingHeader header;
    header.program = ProgramVersion;
    header.level = LevelName(options.level);
    header.levelContent = LevelContent(level);
    header.seed = options.seed;
    header.levelNumber = levelNumber;
    header.fixedDelta = level.Settings().fixedDelta;
    header.idleOpponents = options.idleOpponents;
    return header;
}

Recorder::Recorder(const std::filesystem::path& file, const engine::RecordingHeader& header, bool keepOldUntilFirstFrame)
    : file_(file), writer_(keepOldUntilFirstFrame ? std::filesystem::path(file.string() + ".new") : file, header) {}

Recorder::~Recorder() {
    std::error_code ignored;
    if (writer_.Frames() == 0 && writer_.File() != file_) std::filesystem::remove(writer_.File(), ignored);
}

void Recorder::BeforeFrame(engine::Scene& scene, const engine::Input& input, float delta) {
    frame_ = capture_.Capture(input, delta);
    if (const TapQueue* queue = scene.FindSystem<TapQueue>())
        for (const Tap& tap : queue->taps) frame_.taps.push_back(Recorded(tap, engine::RecordedTap::When::DuringFrame));
}

void Recorder::TapAfterFrame(const Tap& tap) { frame_.taps.push_back(Recorded(tap, engine::RecordedTap::When::AfterFrame)); }

void Recorder::EndFrame() {
    if (writer_.Write(frame_)) {
        std::error_code error;
        if (writer_.Frames() == 1 && writer_.File() != file_) std::filesystem::rename(writer_.File(), file_, error);
        if (error)
            std::fprintf(stderr, "bricktide: warning: cannot put the recording in place of %s (%s); it stays in %s\n",
                         file_.string().c_str(), error.message().c_str(), writer_.File().string().c_str());
        return;
    }
    if (warned_) return;
    warned_ = true;
    std::fprintf(stderr, "bricktide: warning: %s: cannot write the recording; it ends after frame %llu\n",
                 writer_.File().string().c_str(), static_cast<unsigned long long>(writer_.Frames()));
}

}  // namespace app

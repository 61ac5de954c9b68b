/*
 * Writes the input of a run to a recording, frame by frame. BeforeFrame starts a frame's record,
 * TapAfterFrame may add to it, and EndFrame writes it, so they must be called in that order around
 * the scene's own frame. When only the last match is kept, a reload makes the scene's builder call
 * MatchStarts, which just leaves a header in next_; EndFrame then writes the reloading frame to
 * the old file before it opens the new one.
 */
#include "app/Recorder.h"

#include <cstdio>

#include "app/LevelIdentity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelSet.h"
#include "game/match/LevelManager.h"

namespace app {

namespace {
// The button is stored by its path, since a pointer means nothing in another run; a tap on no
// button gets an empty path.
engine::RecordedTap Recorded(const Tap& tap, engine::RecordedTap::When when) {
    return {when, tap.at, tap.button ? tap.button->Owner().Path() : std::string()};
}
}  // namespace

engine::RecordingHeader HeaderFor(const Options& options, const LevelSet& levels, int levelNumber,
                                  const std::filesystem::path* setFolder) {
    const engine::SceneData& level = levels.ForLevel(levelNumber);
    const LevelIdentity identity = IdentityOf(levels, levelNumber, setFolder);
    engine::RecordingHeader header;
    header.program = ProgramVersion;
    header.architecture = engine::ThisArchitecture();
    header.level = LevelName(identity.path);
    header.levelContent = identity.content;
    header.seed = options.seed;
    header.levelNumber = levelNumber;
    header.fixedDelta = level.Settings().fixedDelta;
    header.idleOpponents = options.idleOpponents;
    return header;
}

Recorder::Recorder(const std::filesystem::path& file, const engine::RecordingHeader& header, Span span)
    : file_(file), span_(span), header_(header) {
    Open(header);
}

Recorder::~Recorder() { Discard(); }

// A last match is first written beside its target, as last.rec.new for last.rec, so the previous
// recording survives until the new one has a frame. Throws RecordingError when the writer cannot
// be made.
void Recorder::Open(const engine::RecordingHeader& header) {
    const std::filesystem::path path = span_ == Span::LastMatch ? std::filesystem::path(file_.string() + ".new") : file_;
    writer_ = std::make_unique<engine::RecordingWriter>(path, header);
}

// A match's file that never got a frame leaves nothing behind.
void Recorder::Discard() {
    std::error_code ignored;
    if (writer_ && writer_->Frames() == 0 && writer_->File() != file_) std::filesystem::remove(writer_->File(), ignored);
}

void Recorder::MatchStarts(const engine::Scene& scene, const engine::Input& input, const LevelSet& levels,
                           int levelNumber) {
    // The first load is where the file opened already.
    if (span_ == Span::WholeRun || scene.GetClock().frame == 0) return;
    // Starts from the first header, so the seed, program version and idle opponents carry over;
    // what follows describes the scene at the moment of this load.
    engine::RecordingHeader header = header_;
    header.levelNumber = levelNumber;
    const LevelIdentity identity = IdentityOf(levels, levelNumber);
    header.level = LevelName(identity.path);
    header.levelContent = identity.content;
    header.startFrame = scene.GetClock().frame;
    header.startTime = scene.GetClock().time;
    header.randomDraws = scene.Rand().Draws();
    header.creationIndex = scene.NextCreationIndex();
    // Keys held down across the reload were pressed in the earlier match, so this recording has to
    // name them itself.
    for (const engine::EnumEntry& e : engine::EnumEntriesOf(engine::KeyCode{}))
        if (input.GetKey(static_cast<engine::KeyCode>(e.value))) header.heldKeys.push_back(static_cast<engine::KeyCode>(e.value));
    next_ = std::move(header);
}

// Call this once the frame's input is final (script and autopilot applied) and before the scene
// steps. It replaces frame_ whole, which also drops the last frame's taps.
void Recorder::BeforeFrame(engine::Scene& scene, const engine::Input& input, float delta) {
    frame_ = capture_.Capture(input, delta);
    if (const TapQueue* queue = scene.FindSystem<TapQueue>())
        for (const Tap& tap : queue->taps) frame_.taps.push_back(Recorded(tap, engine::RecordedTap::When::DuringFrame));
}

void Recorder::TapAfterFrame(const Tap& tap) { frame_.taps.push_back(Recorded(tap, engine::RecordedTap::When::AfterFrame)); }

void Recorder::EndFrame() {
    if (writer_ && writer_->Write(frame_)) {
        std::error_code error;
        // The first written frame moves the file over the previous recording. A failed move is
        // only reported, and writing goes on under the .new name.
        if (writer_->Frames() == 1 && writer_->File() != file_) std::filesystem::rename(writer_->File(), file_, error);
        if (error)
            std::fprintf(stderr, "bricktide: warning: cannot put the recording in place of %s (%s); it stays in %s\n",
                         file_.string().c_str(), error.message().c_str(), writer_->File().string().c_str());
    } else if (!warned_) {
        // Also reached when an earlier Open failed and left no writer; warned_ keeps it to one
        // message however many frames follow.
        warned_ = true;
        std::fprintf(stderr, "bricktide: warning: %s: cannot write the recording; it ends here\n", file_.string().c_str());
    }
    // The frame that reloaded the level was the last of its match; the next one begins a file.
    if (!next_) return;
    // Discard needs the old writer for its frame count and name, so it comes before the reset. The
    // reset comes before Open so that, if Open throws, no frames of the new match end up in the
    // old file.
    Discard();
    writer_.reset();
    try {
        Open(*next_);
    } catch (const engine::RecordingError& e) {
        std::fprintf(stderr, "bricktide: warning: %s\n", e.what());
    }
    next_.reset();
}

engine::Scene::Builder RecordedBuilder(const LevelSet& levels, Recorder* recorder, const engine::Input& input,
                                       const engine::Services& services) {
    if (!recorder) return levels.Builder(services.store);
    // MatchStarts runs before build, so the random draws and creation index it notes are those
    // from before the level's objects exist. The builder keeps references and the recorder's
    // pointer, so all of them must outlive the scene that reloads through it.
    return [build = levels.Builder(services.store), &levels, recorder, &input, &services](engine::Scene& scene) {
        recorder->MatchStarts(scene, input, levels, LevelManager::PlayedLevel(services.store));
        build(scene);
    };
}

}  // namespace app

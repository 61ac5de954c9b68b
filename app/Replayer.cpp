/*
 * Feeds a loaded recording back into a scene, one stored frame for each turn of the loop.
 * Construction reads the file and checks its level number; Check compares the header with this
 * program, machine and level, and Restore sets the scene's counters and held keys before the first
 * load. From then on next_ carries the position: BeforeFrame moves it past the frame it hands out,
 * and AfterFrame looks one back for that frame's late taps.
 */
#include "app/Replayer.h"

#include <cstdio>

#include "app/Fatal.h"
#include "app/LevelIdentity.h"
#include "app/Recorder.h"
#include "app/TapQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "game/match/LevelManager.h"

namespace app {

namespace {
engine::Recording Read(const std::filesystem::path& file) {
    try {
        return engine::Recording::Load(file);
    } catch (const engine::RecordingError& e) {
        // As a UsageError, main reports it with exit code 2, not as an internal failure with 1.
        throw UsageError(e.what());
    }
}

// Null when the path leads to no button; both callers then drop that tap silently and playback
// goes on.
engine::UIButton* ButtonAt(const engine::Scene& scene, const std::string& path) {
    engine::GameObject* object = path.empty() ? nullptr : scene.Find(path);
    return object ? object->GetComponent<engine::UIButton>() : nullptr;
}
}  // namespace

Replayer::Replayer(const std::filesystem::path& file) : file_(file), recording_(Read(file)) {
    const int number = Header().levelNumber;
    if (number < 1 || number > LevelManager::MaxLevel)
        throw UsageError(file.string() + ": level-number " + std::to_string(number) + " is not a level of 1 to " +
                         std::to_string(LevelManager::MaxLevel));
}

std::optional<std::filesystem::path> Replayer::RecordedLevel() const { return LevelFile(Header().level); }

void Replayer::Check(const LevelIdentity& here) const {
    const engine::RecordingHeader& h = Header();
    const std::string recording = "recording " + file_.string();
    if (h.program != ProgramVersion)
        throw UsageError(recording + " was made by bricktide " + h.program + "; this is bricktide " + ProgramVersion);
    // Floating point differs between machines (fused multiply-adds), so would the match.
    if (h.architecture != engine::ThisArchitecture())
        throw UsageError(recording + " was made on " + h.architecture + "; this is " + std::string(engine::ThisArchitecture()) +
                         ", and seeds and hashes hold per architecture");
    // Only the content counts, not the path, so the same level under another name still passes.
    if (h.levelContent != here.content)
        throw UsageError(recording + " was made on level " + h.level + " with content " + h.levelContent + "; " +
                         here.path.string() + " has content " + here.content);
}

void Replayer::Restore(engine::Scene& scene, engine::Input& input) const {
    const engine::RecordingHeader& h = Header();
    scene.GetClock().frame = h.startFrame;
    scene.GetClock().time = h.startTime;
    scene.Rand().Skip(h.randomDraws);
    scene.SetNextCreationIndex(h.creationIndex);
    for (engine::KeyCode key : h.heldKeys) input.PressKey(key);
}

float Replayer::BeforeFrame(engine::Scene& scene, engine::Input& input) {
    // No bounds check here: call only while Done() is false. The first call plays frame 0 and
    // leaves next_ at 1.
    const engine::RecordedFrame& frame = recording_.frames[next_++];
    frame.Apply(input);
    TapQueue& queue = scene.System<TapQueue>();
    // Buttons are looked up now, before the frame's updates run; the queue clicks them during
    // those updates.
    for (const engine::RecordedTap& tap : frame.taps)
        if (tap.when == engine::RecordedTap::When::DuringFrame)
            if (engine::UIButton* button = ButtonAt(scene, tap.target)) queue.taps.push_back({button, tap.at});
    return frame.delta;
}

void Replayer::AfterFrame(engine::Scene& scene) {
    // Before any frame was played, next_ - 1 would wrap round to the largest size_t.
    if (next_ == 0) return;
    for (const engine::RecordedTap& tap : recording_.frames[next_ - 1].taps)
        if (tap.when == engine::RecordedTap::When::AfterFrame)
            if (engine::UIButton* button = ButtonAt(scene, tap.target)) button->Click();
}

void Replayer::ReportEnd() const {
    if (recording_.stopped.empty()) return;
    std::fprintf(stderr, "bricktide: %s: %s; replayed the %zu whole frames before it\n", file_.string().c_str(),
                 recording_.stopped.c_str(), recording_.frames.size());
}

}  // namespace app

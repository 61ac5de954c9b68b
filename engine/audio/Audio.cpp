/*
 * Plays synthesized sounds by name, making the clips in the background when an output is set and
 * collecting them at the first sound it has to start.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {

Audio::Audio() = default;
Audio::~Audio() = default;

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_.reset();
    // Clips already made or in the making are shared by later outputs.
    if (output && clips_.empty() && !making_.valid())
        making_ = std::async(std::launch::async, [] { return SynthesizeSounds(); });
    output_ = std::move(output);
}

const Audio::Clips& Audio::MadeClips() {
    // Taking the result leaves the future invalid, so this happens once and clips_ is not replaced
    // while an output plays from it.
    if (making_.valid()) clips_ = making_.get();
    return clips_;
}

void Audio::Play(std::string_view name, float pitch, float volume) {
    if (!IsSoundName(name)) {
        if (std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) {
            unknown_.emplace_back(name);
            LogWarning("no sound named \"" + std::string(name) + "\"");
        }
        return;
    }
    if (muted_) return;
    played_.push_back({std::string(name), pitch, volume});
    if (!output_) return;
    const Clips& clips = MadeClips();
    const auto clip = clips.find(name);
    if (clip != clips.end()) output_->Start(clip->second, pitch, volume);
}

}  // namespace engine

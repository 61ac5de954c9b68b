/*
 * Keeps track of which mood, ambience and volumes are wanted and passes them to an output, while
 * worker threads synthesize the clips. Setters store the wish and then call Apply or ApplyVolumes,
 * which do nothing without an output. Apply compares the wish with what the output was last given,
 * so repeated requests cost little. It is also where finished music and ambiences are collected,
 * so they start at the first such call after their worker is done.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float moodFade = 1.5f;     // seconds from one mood's loop to the next
constexpr float ambienceFade = 2.0f;

// Polls without blocking. The valid() test comes first because waiting on a future without a
// result is undefined; get() empties the future, so each result is collected once.
template <class T>
bool Ready(const std::future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

Audio::Audio() = default;
Audio::~Audio() = default;

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_.reset();
    // Synthesis starts once: while it runs making_ is valid, and afterwards clips_ is filled, so a
    // later output reuses the same clips.
    if (output && clips_.empty() && !making_.valid()) {
        making_ = std::async(std::launch::async, [] { return SynthesizeSounds(); });
        makingMusic_ = std::async(std::launch::async, [] {
            auto bank = std::make_unique<MusicBank>();
            for (MusicMood mood : {MusicMood::Calm, MusicMood::Tense, MusicMood::Sailing})
                bank->loops[mood] = SynthesizeMusic(mood);
            for (MusicCue cue : {MusicCue::Win, MusicCue::Loss}) bank->cues[cue] = SynthesizeCue(cue);
            return bank;
        });
    }
    output_ = std::move(output);
    // A new output plays nothing yet: what is asked for is handed to it afresh.
    playingMood_ = MusicMood::Silent;
    playingAmbience_ = nullptr;
    ApplyVolumes();
    Apply();
}

// Blocks until the worker has finished if the clips have not been collected yet; later calls
// return the stored map at once.
const Audio::Clips& Audio::MadeClips() {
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
    // Recorded before the output is looked at, so runs without one still have a history.
    played_.push_back({std::string(name), pitch, volume});
    if (!output_) return;
    const Clips& clips = MadeClips();
    const auto clip = clips.find(name);
    if (clip != clips.end()) output_->Start(clip->second, pitch, volume);
}

void Audio::SetMusic(MusicMood mood) {
    mood_ = mood;
    Apply();
}

void Audio::PlayCue(MusicCue cue) {
    mood_ = MusicMood::Silent;
    played_.push_back({cue == MusicCue::Win ? "cue:win" : "cue:loss", 1.0f, 1.0f});
    // Run first, to collect music that has just been finished and to fade out the current loop
    // under the cue.
    Apply();
    // A cue made too late for its moment is better left out.
    if (output_ && music_) output_->StartMusic(music_->cues.at(cue));
}

void Audio::SetAmbience(const Ambience& ambience) {
    ambience_ = ambience;
    ambienceAsked_ = true;
    Apply();
}

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void Audio::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolumes();
}

void Audio::ApplyVolumes() {
    if (output_) output_->SetVolumes(muted_ ? 0.0f : musicVolume_, muted_ ? 0.0f : effectsVolume_);
}

void Audio::Apply() {
    if (!output_) return;
    if (Ready(makingMusic_)) music_ = makingMusic_.get();
    if (music_ && mood_ != playingMood_) {
        const auto loop = music_->loops.find(mood_);
        // Silent has no loop in the bank, so it becomes null, a fade to silence.
        output_->SetLoop(LoopLayer::Music, loop == music_->loops.end() ? nullptr : &loop->second, moodFade);
        playingMood_ = mood_;
    }
    if (!ambienceAsked_) return;
    if (Ready(makingAmbience_)) ambiences_.emplace_back(makingAmbienceOf_, makingAmbience_.get());
    const auto made = std::find_if(ambiences_.begin(), ambiences_.end(), [&](const auto& a) { return a.first == ambience_; });
    if (made == ambiences_.end()) {
        // One ambience is made at a time. If another is asked for meanwhile, the old loop plays
        // on, and an Apply after the worker has finished starts the new one.
        if (!makingAmbience_.valid()) {
            makingAmbienceOf_ = ambience_;
            makingAmbience_ = std::async(std::launch::async,
                                         [a = ambience_] { return std::make_unique<SoundClip>(SynthesizeAmbience(a)); });
        }
        return;
    }
    // The clips sit behind unique_ptr, so this address stays valid when ambiences_ grows.
    if (made->second.get() != playingAmbience_) {
        playingAmbience_ = made->second.get();
        output_->SetLoop(LoopLayer::Ambience, playingAmbience_, ambienceFade);
    }
}

}  // namespace engine

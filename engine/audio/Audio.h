#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Music.h"
#include "engine/audio/SoundClip.h"

namespace engine {

// A device that plays clips, such as the SDL audio device. Every call takes effect at once and
// returns; a clip stays alive (and unchanged) as long as the output does.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `pitch` scales the speed (and so the pitch) of the clip; `volume` its loudness, 0..1.
    virtual void Start(const SoundClip& clip, float pitch, float volume) = 0;
    // A piece of music played once, at the music's volume.
    virtual void StartMusic(const SoundClip&) {}
    // Fades the layer over to `clip` (none: to silence); see Mixer::SetLoop.
    virtual void SetLoop(LoopLayer, const SoundClip*, float /*fadeSeconds*/) {}
    virtual void SetVolumes(float /*music*/, float /*effects*/) {}
};

// The game's sounds by name, its music by mood and the ambience of the place. Without an
// output (headless runs, no audio device) it plays nowhere; every sound asked for while not
// muted is recorded, for tests.
class Audio {
public:
    struct Played {
        std::string name;
        float pitch;
        float volume;
    };

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Replaces the output. The first output has the sounds and the music made (they are only
    // needed to hear), on worker threads so a window need not wait for them; the first sound
    // played waits, the music starts once it is made.
    void SetOutput(std::unique_ptr<AudioOutput> output);

    // Plays the named sound; an unknown name warns once and plays nothing.
    void Play(std::string_view name, float pitch = 1.0f, float volume = 1.0f);

    // The music's mood from now on; the loops fade into each other. Cheap to ask every frame.
    void SetMusic(MusicMood mood);
    MusicMood Music() const { return mood_; }
    // Plays a cue once, over a music that falls silent.
    void PlayCue(MusicCue cue);
    // The sound of the place, made on a worker thread the first time it is asked for.
    void SetAmbience(const Ambience& ambience);
    const Ambience& CurrentAmbience() const { return ambience_; }

    // Loudness of the music and of the effects (the ambience with them), 0..1 each.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    float MusicVolume() const { return musicVolume_; }
    float EffectsVolume() const { return effectsVolume_; }
    // Mute silences both, keeping the volumes for when it ends.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    const std::vector<Played>& History() const { return played_; }
    void Clear() { played_.clear(); }

private:
    using Clips = std::map<std::string, SoundClip, std::less<>>;
    struct MusicBank {
        std::map<MusicMood, SoundClip> loops;
        std::map<MusicCue, SoundClip> cues;
    };
    const Clips& MadeClips();
    // Hands the output what has been made since the last call and what is asked for now.
    void Apply();
    void ApplyVolumes();

    // Declared before the output, so the output, which plays from the clips, goes first.
    Clips clips_;
    std::future<Clips> making_;
    std::unique_ptr<MusicBank> music_;
    std::future<std::unique_ptr<MusicBank>> makingMusic_;
    std::vector<std::pair<Ambience, std::unique_ptr<SoundClip>>> ambiences_;
    std::future<std::unique_ptr<SoundClip>> makingAmbience_;
    Ambience makingAmbienceOf_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<std::string> unknown_;
    std::vector<Played> played_;
    bool muted_ = false;
    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    MusicMood mood_ = MusicMood::Silent;
    MusicMood playingMood_ = MusicMood::Silent;
    Ambience ambience_;
    bool ambienceAsked_ = false;
    const SoundClip* playingAmbience_ = nullptr;
};

}  // namespace engine

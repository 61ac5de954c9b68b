#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace engine {

// A device that plays clips, such as the SDL audio device. Start mixes the clip in at once and
// returns; the clip stays alive (and unchanged) as long as the output does.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `pitch` scales the speed (and so the pitch) of the clip; `volume` its loudness, 0..1.
    virtual void Start(const SoundClip& clip, float pitch, float volume) = 0;
};

// The game's sounds by name. Without an output (headless runs, no audio device) it plays
// nowhere; every sound asked for while not muted is recorded, for tests.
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

    // Replaces the output. The first output has the sounds made (they are only needed to hear),
    // on a worker thread so a window need not wait for them; the first sound played waits.
    void SetOutput(std::unique_ptr<AudioOutput> output);

    // Plays the named sound; an unknown name warns once and plays nothing.
    void Play(std::string_view name, float pitch = 1.0f, float volume = 1.0f);

    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }

    const std::vector<Played>& History() const { return played_; }
    void Clear() { played_.clear(); }

private:
    using Clips = std::map<std::string, SoundClip, std::less<>>;
    const Clips& MadeClips();

    // Declared before the output, so the output, which plays from the clips, goes first.
    Clips clips_;
    std::future<Clips> making_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<std::string> unknown_;
    std::vector<Played> played_;
    bool muted_ = false;
};

}  // namespace engine

#pragma once
#include "engine/audio/SoundClip.h"

namespace engine {

// The music's moods, each a short loop; the mixer fades from one to the next.
enum class MusicMood { Silent, Calm, Tense, Sailing };
// Music that plays once, over the end screens.
enum class MusicCue { Win, Loss };

// The sound of a place under the music, each part 0..1.
struct Ambience {
    float surf = 0.5f;      // waves on the shore
    float wind = 0.3f;
    float birds = 0.0f;     // chirps by day
    float crickets = 0.0f;  // a chirring by night
    bool operator==(const Ambience&) const = default;
};

// Made from tones and noise like the sounds, the same on every run. The loops end where they
// begin, so they repeat without a seam.
SoundClip SynthesizeMusic(MusicMood mood, int rate = 44100);
SoundClip SynthesizeCue(MusicCue cue, int rate = 44100);
SoundClip SynthesizeAmbience(const Ambience& ambience, int rate = 44100);

}  // namespace engine

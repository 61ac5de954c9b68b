#include "engine/audio/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <SDL.h>
#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

// The sound libraries under SDL print their own lines while they probe for a device; a
// machine without one should see our single warning instead.
class QuietStderr {
public:
#if defined(__unix__)
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }

private:
    int saved_ = -1;
#endif
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Create() {
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        LogWarning(std::string("no audio device (") + SDL_GetError() + "); playing without sound");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;  // about 23 ms: short enough to keep sounds on their moments
    want.callback = &SdlAudio::Fill;
    SDL_AudioSpec have{};
    // The object must exist before the device calls back, so it is made first and given the
    // device afterwards.
    std::unique_ptr<SdlAudio> audio(new SdlAudio(0, want.freq));
    want.userdata = audio.get();
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    quiet.reset();
    if (device == 0) {
        LogWarning(std::string("no audio device (") + SDL_GetError() + "); playing without sound");
        return nullptr;
    }
    audio->device_ = device;
    audio->mixer_ = Mixer(have.freq);
    SDL_PauseAudioDevice(device, 0);
    return audio;
}

// Closing a device waits for SDL's audio thread to play out two more buffers (about 46 ms), and
// quitting SDL's audio for its device watcher to wake (up to 0.1 s): either would hold up the
// game's exit. The device is paused at once, so it calls back no more, and closed on a thread of
// its own; SDL's audio stays up until the process ends.
SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    SDL_PauseAudioDevice(device_, 1);
    std::thread([device = device_] { SDL_CloseAudioDevice(device); }).detach();
}

void SdlAudio::Start(const SoundClip& clip, float pitch, float volume) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.Start(clip, pitch, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::StartMusic(const SoundClip& clip) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.Start(clip, 1.0f, 1.0f, Bus::Music);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetLoop(LoopLayer layer, const SoundClip* clip, float fadeSeconds) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.SetLoop(layer, clip, fadeSeconds);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetVolumes(float music, float effects) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.SetVolumes(music, effects);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Fill(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream),
                                             bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace engine {

// Plays clips on SDL's default audio device, mixed (see Mixer) in SDL's audio thread. Create() gives nothing, after one warning, when there is no device to play on.
class SdlAudio final : public AudioOutput {
public:
    static std::unique_ptr<SdlAudio> Create();
    ~SdlAudio() override;

    void Start(const SoundClip& clip, float pitch, float volume) override;
    void StartMusic(const SoundClip& clip) override;
    void SetLoop(LoopLayer layer, const SoundClip* clip, float fadeSeconds) override;
    void SetVolumes(float music, float effects) override;

private:
    SdlAudio(std::uint32_t device, int rate) : device_(device), mixer_(rate) {}
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_;
    Mixer mixer_;
};

}  // namespace engine
